// Input action assets: loaded, written back, enabled and evaluated against a
// keyboard and a pad, with display strings of every binding.
#include "engine/input/Input.hpp"
#include "engine/input/InputActions.hpp"
#include "engine/input/InputDevice.hpp"
#include "fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rwfuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rwfuzz::NextInput();
    rw::Input::ResetForTests();
    {
        // The inner block lets go of the loaded asset before the closing reset runs. Text that
        // gives no asset is a valid outcome and skips the whole block.
        auto asset = rw::InputActionAsset::FromJson(rwfuzz::Text(data, size), "fuzz_input");
        if (asset) {
            const rw::Json written = asset->ToJson();
            // Only loading is checked here: the second asset is not compared with the first.
            if (!rw::InputActionAsset::FromJson(written.dump(), "fuzz_again"))
                rwfuzz::Violated("a written asset does not load");
            rw::InputDevice* kb = rw::Input::AddDevice("Keyboard");
            rw::InputDevice* pad = rw::Input::AddDevice("Gamepad");
            asset->Enable();
            double now = 0;
            // Every listed control goes through full, half and released, so the actions see a
            // press and its end.
            for (float v : {1.0f, 0.5f, 0.0f}) {
                for (const char* key : {"w", "a", "s", "d", "space", "enter", "leftShift"}) kb->SetControl(key, v);
                for (const char* ctl : {"leftStick/x", "leftStick/y", "rightTrigger", "buttonSouth", "dpad/up"})
                    pad->SetControl(ctl, v);
                // Time moves on before each update: 1/60, 2/60, then 3/60 s, never the same time
                // twice.
                rw::Input::Update(now += 1.0 / 60.0);
            }
            // The results are dropped; each action is read as a vec2 whatever its bindings hold.
            for (const auto& map : asset->actionMaps())
                for (const auto& action : map->actions()) {
                    (void)action->ReadValue<glm::vec2>();
                    (void)action->GetBindingDisplayString();
                    for (size_t i = 0; i < action->bindings().size(); ++i)
                        (void)action->GetBindingDisplayString(static_cast<int>(i));
                }
            (void)asset->SaveBindingOverridesAsJson();
            asset->Disable();
        }
    }
    rw::Input::ResetForTests();
    return 0;
}
