// A headless world for the vehicle input module: one physics step per frame,
// input and physics subsystems, the real asset folder and fresh settings.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "control/Inputs/ZEVO_InputActions.hpp"
#include "control/Inputs/ZEVO_InputManager.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Settings/ZEVO_ChangableWheels.hpp"
#include "vehicle/Settings/ZEVO_GroundMaterials.hpp"
#include "vehicle/Settings/ZEVO_RuntimeSettings.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Input.hpp"

namespace input_test {

inline void ResetCaches() {
    ZEVO_RuntimeSettings::Clear();
    ZEVO_Settings::ResetInstance();
    ZEVO_GroundMaterials::ResetInstance();
    ZEVO_ChangableWheels::ResetInstance();
    ZEVO_InputActions::ResetInstance();
}

class VehicleInputTest : public ::testing::Test {
protected:
    std::unique_ptr<rw::Engine> engine;
    std::filesystem::path dataDir;

    void SetUp() override {
        rw::Log::SetQuiet(true);
        rw::Log::ResetOnce();
        dataDir = std::filesystem::temp_directory_path() /
                  ("roadwend_vehicle_input_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        rw::DataDir::Set(dataDir);
        rw::Prefs::ResetForTests();
        rw::Assets::Clear();
        rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
        rw::Input::ResetForTests();
        ResetCaches();
        engine = std::make_unique<rw::Engine>(
            rw::EngineConfig{.headless = true, .frameLength = 0.02f, .fixedDeltaTime = 0.02f});
        rw::Time::SetFixedDeltaTime(0.02f);
        engine->AddSubsystem(std::make_unique<rw::InputSystem>());
        engine->AddSubsystem(std::make_unique<rw::PhysicsWorld>());
    }
    void TearDown() override {
        engine.reset();
        rw::Input::ResetForTests();
        ResetCaches();
        rw::Assets::Clear();
        rw::Log::SetQuiet(false);
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    void Frames(int n) { engine->RunFrames(static_cast<uint64_t>(n)); }

    rw::InputDevice* Keyboard() {
        if (!keyboard_) keyboard_ = rw::Input::AddDevice("Keyboard", "test keyboard");
        return keyboard_;
    }

    rw::SceneObject* Floor() {
        rw::SceneObject* o = rw::SceneObject::Create("Floor");
        o->transform().SetPosition({0, -0.5f, 0});
        o->AddComponent<rw::BoxCollider>()->size = {400, 1, 400};
        return o;
    }

    ZEVO_CarController* SpawnCar(bool registerAsPlayer = true, bool controllable = true) {
        return ZEVO::SpawnZEV("ZEVO_MinimalCar", {0, 0.6f, 0}, glm::quat(1, 0, 0, 0), registerAsPlayer,
                              controllable, true);
    }

private:
    rw::InputDevice* keyboard_ = nullptr;
};

}  // namespace input_test
