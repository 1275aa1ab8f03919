// Binding override text (what the preference store keeps under "rebinds") applied
// to the vehicle action asset. Text that loads must save and load back unchanged.
#include "engine/input/Input.hpp"
#include "engine/input/InputActions.hpp"
#include "fuzz/FuzzSupport.hpp"

namespace {
std::shared_ptr<rw::InputActionAsset> gAsset;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rwfuzz::Setup();
    gAsset = rw::Assets::Get<rw::InputActionAsset>("ZEVO_InputActions");
    if (!gAsset) rwfuzz::Violated("the vehicle action asset ZEVO_InputActions does not load");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rwfuzz::NextInput();
    gAsset->RemoveAllBindingOverrides();
    if (gAsset->LoadBindingOverridesFromJson(rwfuzz::Text(data, size))) {
        const std::string saved = gAsset->SaveBindingOverridesAsJson();
        for (const auto& map : gAsset->actionMaps())
            for (const auto& action : map->actions()) (void)action->GetBindingDisplayString();
        gAsset->RemoveAllBindingOverrides();
        if (!gAsset->LoadBindingOverridesFromJson(saved)) rwfuzz::Violated("saved overrides do not load");
        if (gAsset->SaveBindingOverridesAsJson() != saved) rwfuzz::Violated("saved overrides change when loaded again");
    }
    return 0;
}
