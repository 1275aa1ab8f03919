// The common set-up of the vehicle package tests: a quiet log, a private data
// folder per test, fresh preferences, the real asset folder, fresh ZEVO
// settings copies and a headless engine whose frames are exactly one physics
// step. Each fixture holds one and adds what it needs on top.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include <gtest/gtest.h>

#include "vehicle/Settings/ZEVO_InputActions.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/Physics.hpp"
#include "tests/support/EngineReset.hpp"

namespace rwtest {

inline constexpr float kTestStep = 0.02f;

// A headless engine whose frames are exactly one physics step.
inline rw::EngineConfig HeadlessStepConfig() {
    return rw::EngineConfig{.headless = true, .frameLength = kTestStep, .fixedDeltaTime = kTestStep};
}

// A 400 x 400 m box collider whose top face is at y = 0.
inline rw::SceneObject* MakeFloor() {
    rw::SceneObject* o = rw::SceneObject::Create("Floor");
    o->transform().SetPosition({0, -0.5f, 0});
    o->AddComponent<rw::BoxCollider>()->size = {400, 1, 400};
    return o;
}

class PackageTestEnv {
public:
    struct Options {
        std::string dataDirPrefix;           // "<prefix><pid>_<test name>" under the temp folder
        bool input = false;                  // reset the input hub and the vehicle action asset too
        bool clearAssetsOnTearDown = false;  // only once the engine and its scene are gone
    };

    explicit PackageTestEnv(Options options) : options_(std::move(options)) {}

    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Everything that must be fresh before the engine is built.
    void SetUp() {
        rw::Log::SetQuiet(true);
        rw::Log::ResetOnce();
        dataDir_ =
            std::filesystem::temp_directory_path() / (options_.dataDirPrefix + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir_);
        rw::DataDir::Set(dataDir_);
        rw::Prefs::ResetForTests();
        rw::Assets::Clear();
        rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
        if (options_.input) rw::Input::ResetForTests();
        ResetCaches();
    }

    // The fixed step and the subsystems, once the engine exists.
    void Attach(rw::Engine& engine) const {
        rw::Time::SetFixedDeltaTime(kTestStep);
        if (options_.input) engine.AddSubsystem(std::make_unique<rw::InputSystem>());
        engine.AddSubsystem(std::make_unique<rw::PhysicsWorld>());
    }

    void TearDown() {
        if (options_.input) rw::Input::ResetForTests();
        ResetCaches();
        if (options_.clearAssetsOnTearDown) rw::Assets::Clear();
        rw::Log::SetQuiet(false);
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

private:
    void ResetCaches() const {
        ResetVehicleCaches();
        if (options_.input) ZEVO_InputActions::ResetInstance();
    }

    Options options_;
    std::filesystem::path dataDir_;
};

}  // namespace rwtest
