// Object templates and scenes: every object description is read through the
// component field tables, templates by name included, and references resolved.
// Objects are built inactive: the loader is under test, not the components' hooks.
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/UISystem.hpp"
#include "fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rwfuzz::Setup();
    auto* engine = new rw::Engine();  // lives for the process
    engine->AddSubsystem(std::make_unique<rw::RenderSystem>());
    engine->AddSubsystem(std::make_unique<rw::InputSystem>());
    engine->AddSubsystem(std::make_unique<rw::PhysicsWorld>());
    engine->AddSubsystem(std::make_unique<rw::AudioSystem>());
    engine->AddSubsystem(std::make_unique<rw::UISystem>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rwfuzz::NextInput();
    const auto asset = rw::Assets::AddFromJson("fuzz_input", rwfuzz::Text(data, size));
    if (auto tmpl = std::dynamic_pointer_cast<rw::ObjectTemplate>(asset)) {
        rw::ObjectTemplate inactive;
        inactive.assetName = tmpl->assetName;
        inactive.root = tmpl->root;
        inactive.root["active"] = false;
        rw::Instantiate(inactive);
    } else if (auto scene = std::dynamic_pointer_cast<rw::SceneAsset>(asset)) {
        rw::LoadContext ctx("<fuzz scene>");
        for (rw::Json desc : scene->objects) {
            if (desc.is_object()) desc["active"] = false;
            rw::BuildObject(desc, ctx, nullptr);
        }
    }
    rwfuzz::ClearWorld();
    return 0;
}
