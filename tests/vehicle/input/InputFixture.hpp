// A headless world for the vehicle input module: one physics step per frame,
// input and physics subsystems, the real asset folder and fresh settings.
#pragma once

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "control/Inputs/ZEVO_InputManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Input.hpp"
#include "tests/support/PackageTestEnv.hpp"

namespace input_test {

// Builds a new headless engine for each test and gives derived fixtures helpers to step it, press
// keys, lay a floor and spawn a car. SetUp prepares the environment before it creates the engine
// and attaches it, so the helpers are meant for use after SetUp has run. A fixture that overrides
// SetUp has to call this one first.
class VehicleInputTest : public ::testing::Test {
protected:
    rwtest::PackageTestEnv env_{
        {.dataDirPrefix = "roadwend_vehicle_input_", .input = true, .clearAssetsOnTearDown = true}};
    std::unique_ptr<rw::Engine> engine;
    const std::filesystem::path& dataDir = env_.dataDir();

    void SetUp() override {
        env_.SetUp();
        engine = std::make_unique<rw::Engine>(rwtest::HeadlessStepConfig());
        env_.Attach(*engine);
    }
    // The engine goes first, while the environment it was attached to still exists: the reverse of
    // SetUp.
    void TearDown() override {
        engine.reset();
        env_.TearDown();
    }

    void Frames(int n) { engine->RunFrames(static_cast<uint64_t>(n)); }

    // The device is added on the first call and reused afterwards, so a press and its later
    // release reach the same keyboard.
    rw::InputDevice* Keyboard() {
        if (!keyboard_) keyboard_ = rw::Input::AddDevice("Keyboard", "test keyboard");
        return keyboard_;
    }

    rw::SceneObject* Floor() { return rwtest::MakeFloor(); }

    ZEVO_CarController* SpawnCar(bool registerAsPlayer = true, bool controllable = true) {
        return ZEVO::SpawnZEV("ZEVO_MinimalCar", {0, 0.6f, 0}, glm::quat(1, 0, 0, 0), registerAsPlayer, controllable,
                              true);
    }

private:
    rw::InputDevice* keyboard_ = nullptr;
};

}  // namespace input_test
