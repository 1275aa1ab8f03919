/*
 * Starts and stops one headless engine per test and supplies what the tests act on: input devices,
 * a floor, a car and a camera rig. SetUp has to run first, since the helpers create their objects
 * inside the running engine. Devices are added on the first request and then reused, so repeated
 * calls for the keyboard give the same one.
 */
#include "tests/control/ControlFixture.hpp"

#include "control/Camera/ZEVO_Camera.hpp"
#include "control/Inputs/ZEVO_InputManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

namespace control_test {

void ControlTest::SetUp() {
    env_.SetUp();
    engine = std::make_unique<rw::Engine>(rwtest::HeadlessStepConfig());
    env_.Attach(*engine);
}

void ControlTest::TearDown() {
    // The engine goes before the environment, the reverse of SetUp, because it was attached to
    // that environment.
    engine.reset();
    env_.TearDown();
}

rw::InputDevice* ControlTest::Keyboard() {
    if (!keyboard_) keyboard_ = rw::Input::AddDevice("Keyboard", "test keyboard");
    return keyboard_;
}

rw::InputDevice* ControlTest::Gamepad() {
    if (!gamepad_) gamepad_ = rw::Input::AddDevice("Gamepad", "test pad");
    return gamepad_;
}

void ControlTest::Set(rw::InputDevice* device, const char* control, float value) {
    ASSERT_TRUE(device->SetControl(control, value)) << control;
}

rw::SceneObject* ControlTest::Floor() { return rwtest::MakeFloor(); }

ZEVO_CarController* ControlTest::SpawnCar(const glm::vec3& pos, bool registerAsPlayer, bool controllable) {
    return ZEVO::SpawnZEV("ZEVO_MinimalCar", pos, glm::quat(1, 0, 0, 0), registerAsPlayer, controllable, true);
}

ZEVO_InputManager* ControlTest::Hub() { return ZEVO_InputManager::Instance(); }

ZEVO_Camera* ControlTest::CameraRig() {
    rw::SceneObject* rig = rw::SceneObject::Create("ZEVO_Camera");
    // The rig stays inactive until its child camera exists, so the camera script is not enabled on
    // a half-built rig.
    rig->SetActive(false);
    rw::SceneObject* camObj = rw::SceneObject::Create("Camera", &rig->transform());
    camObj->AddComponent<rw::Camera>();
    auto* cam = rig->AddComponent<ZEVO_Camera>();
    rig->SetActive(true);
    return cam;
}

}  // namespace control_test
