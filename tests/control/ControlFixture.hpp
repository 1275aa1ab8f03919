// Shared set-up of the player-control tests: a headless engine whose frames
// are exactly one physics step, with input and physics, the real asset folder
// (the vehicle action asset "ZEVO_InputActions" and the minimal car), fresh
// settings copies and a scripted keyboard and gamepad.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/input/InputDevice.hpp"
#include "tests/support/PackageTestEnv.hpp"

class ZEVO_CarController;
class ZEVO_InputManager;
class ZEVO_Camera;

namespace control_test {

class ControlTest : public ::testing::Test {
protected:
    rwtest::PackageTestEnv env_{{.dataDirPrefix = "roadwend_control_", .input = true, .clearAssetsOnTearDown = true}};
    std::unique_ptr<rw::Engine> engine;
    const std::filesystem::path& dataDir = env_.dataDir();

    void SetUp() override;
    void TearDown() override;

    // Runs n frames (each one physics step of 0.02 s).
    void Frames(int n) { engine->RunFrames(static_cast<uint64_t>(n)); }
    rw::InputDevice* Keyboard();
    rw::InputDevice* Gamepad();
    // A control change that the next frame's input update applies.
    static void Set(rw::InputDevice* device, const char* control, float value);

    rw::SceneObject* Floor();
    // The minimal car template through the static API.
    ZEVO_CarController* SpawnCar(const glm::vec3& pos = {0, 0.6f, 0}, bool registerAsPlayer = true,
                                 bool controllable = true);
    // The hub, created on first use.
    static ZEVO_InputManager* Hub();
    // A camera rig as a scene places it: rig > Pivot > camera.
    ZEVO_Camera* CameraRig();

private:
    rw::InputDevice* keyboard_ = nullptr;
    rw::InputDevice* gamepad_ = nullptr;
};

}  // namespace control_test
