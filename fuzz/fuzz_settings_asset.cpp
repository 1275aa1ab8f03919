// Settings assets (and every other asset type named by "type"): read through the
// field tables, written back, and the written form read into a fresh asset.
#include "engine/core/JsonText.hpp"
#include "engine/core/Reflect.hpp"
#include "fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rwfuzz::Setup();
    new rw::Engine();  // lives for the process
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rwfuzz::NextInput();
    const auto asset = rw::Assets::AddFromJson("fuzz_input", rwfuzz::Text(data, size));
    if (!asset || asset->Type().IsA(rw::ObjectTemplate::StaticType()) ||
        asset->Type().IsA(rw::SceneAsset::StaticType()))
        return 0;
    // What was read, written back: every value written must read again.
    rw::SaveContext save;
    rw::Json written = asset->Type().WriteFields(*asset, save);
    written["type"] = asset->Type().name;
    const std::string text = rw::DumpJson(written);
    const auto again = rw::Assets::AddFromJson("fuzz_again", text);
    if (!again) rwfuzz::Violated("an asset's written fields do not load again");
    return 0;
}
