// A real window under Xvfb for the City's window tests: the engine with input,
// physics, the GL renderer and the UI, a data folder of this process's own, the
// City loaded by name, frames at 60 Hz and screenshots read back as pixels.
// Include once per test program (it carries the image reader).
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/UISystem.hpp"
#include "vehicle/Settings/ZEVO_InputActions.hpp"

#include "tests/support/ScratchDataDir.hpp"
#include "tests/support/Screenshot.hpp"

namespace citywindow {

using Shot = rwtest::Screenshot;

inline int SceneIndex(const std::string& name) {
    for (int i = 0; i < rw::SceneManager::sceneCountInBuildSettings(); ++i)
        if (rw::SceneManager::SceneNameAt(i) == name) return i;
    return -1;
}

class Rig {
public:
    // A window of the given size; `name` names the data folder (one per process).
    Rig(const std::string& name, int width, int height)
        : dataDir(name) {
        rw::Prefs::ResetForTests();
        rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
        rw::Input::ResetForTests();
        ZEVO_InputActions::ResetInstance();
        engine = std::make_unique<rw::Engine>(rw::EngineConfig{.headless = false});
        engine->AddSubsystem(std::make_unique<rw::InputSystem>());
        engine->AddSubsystem(std::make_unique<rw::PhysicsWorld>());
        auto owned = std::make_unique<rw::RenderSystem>(
            rw::WindowConfig{.width = width, .height = height, .vsync = false});
        render = owned.get();
        engine->AddSubsystem(std::move(owned));
        engine->AddSubsystem(std::make_unique<rw::UISystem>());
    }
    ~Rig() {
        engine.reset();
    }
    bool hasWindow() const { return render->hasWindow(); }
    // Loads the City and runs past its fade and start countdown.
    bool LoadCity() {
        if (!rw::SceneManager::LoadScene(SceneIndex("city"))) return false;
        Frames(240);
        return true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60.0f);
    }
    // A screenshot of the next frame (also copied to "$ROADWEND_KEEP_SCREENSHOT"_<name> when that is set).
    Shot Take(const std::string& name) {
        Shot s;
        const std::string path = (dataDir / name).string();
        EXPECT_TRUE(render->RequestScreenshot(path));
        Frames(2);
        s.Load(path);
        if (const char* keep = std::getenv("ROADWEND_KEEP_SCREENSHOT"))
            std::filesystem::copy_file(path, std::string(keep) + "_" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        return s;
    }

    const rwtest::ScratchDataDir dataDir;  // removed after the engine, which may still write to it
    std::unique_ptr<rw::Engine> engine;
    rw::RenderSystem* render = nullptr;
};

}  // namespace citywindow
