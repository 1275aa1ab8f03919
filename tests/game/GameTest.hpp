// A headless world with physics and input for the game layer's tests: frames
// are exactly one physics step, a private data folder, fresh preferences and
// fresh game-layer statics (profile record, settings caches, captured time scale).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Persistence.hpp"
#include "game/Base/KAMO.hpp"
#include "game/Save/KAMO_SaveGameManager.hpp"
#include "game/Settings/KAMO_PlayerVehicles.hpp"
#include "game/Settings/KAMO_Settings.hpp"
#include "tests/support/PackageTestEnv.hpp"

namespace gametest {

class GameTest : public ::testing::Test {
protected:
    rw::Engine engine{rwtest::HeadlessStepConfig()};
    rwtest::PackageTestEnv env_{{.dataDirPrefix = "roadwend_game_", .input = true}};

    void SetUp() override {
        env_.SetUp();
        env_.Attach(engine);
        ResetGameStatics();
    }
    void TearDown() override {
        ResetGameStatics();
        env_.TearDown();
    }

    static void ResetGameStatics() {
        KAMO::defaultTimeScale = -1.0f;
        KAMO_SaveGameManager::saveData = std::make_unique<KAMO_SaveData>();
        KAMO_Settings::ResetInstance();
        KAMO_PlayerVehicles::ResetInstance();
        KAMO_ChangableWheels::ResetInstance();
    }

    void Steps(int n) { engine.RunFrames(static_cast<uint64_t>(n)); }
    // Simulated seconds (whole frames).
    void Seconds(float s) { Steps(static_cast<int>(s / rwtest::kTestStep + 0.5f)); }

    // The build index of a scene by name; -1 when the build list has none.
    static int SceneIndex(std::string_view name) {
        for (int i = 0; i < rw::SceneManager::sceneCountInBuildSettings(); ++i)
            if (rw::SceneManager::SceneNameAt(i) == name) return i;
        return -1;
    }

    static std::optional<std::string> SaveText() { return rw::Files::Read(KAMO_SaveGameManager::FilePath()); }
    static void WriteSave(std::string_view text) { rw::Files::WriteAtomic(KAMO_SaveGameManager::FilePath(), text); }
};

}  // namespace gametest
