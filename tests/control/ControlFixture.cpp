#include "tests/control/ControlFixture.hpp"

#include <unistd.h>

#include "control/Camera/ZEVO_Camera.hpp"
#include "control/Inputs/ZEVO_InputActions.hpp"
#include "control/Inputs/ZEVO_InputManager.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Settings/ZEVO_ChangableWheels.hpp"
#include "vehicle/Settings/ZEVO_GroundMaterials.hpp"
#include "vehicle/Settings/ZEVO_RuntimeSettings.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

namespace control_test {

namespace {
void ResetCaches() {
    ZEVO_RuntimeSettings::Clear();
    ZEVO_Settings::ResetInstance();
    ZEVO_GroundMaterials::ResetInstance();
    ZEVO_ChangableWheels::ResetInstance();
    ZEVO_InputActions::ResetInstance();
}
}  // namespace

void ControlTest::SetUp() {
    rw::Log::SetQuiet(true);
    rw::Log::ResetOnce();
    dataDir = std::filesystem::temp_directory_path() /
              ("roadwend_control_" + std::to_string(::getpid()) + "_" +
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

void ControlTest::TearDown() {
    engine.reset();
    rw::Input::ResetForTests();
    ResetCaches();
    rw::Assets::Clear();
    rw::Log::SetQuiet(false);
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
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

rw::SceneObject* ControlTest::Floor() {
    rw::SceneObject* o = rw::SceneObject::Create("Floor");
    o->transform().SetPosition({0, -0.5f, 0});
    o->AddComponent<rw::BoxCollider>()->size = {400, 1, 400};
    return o;
}

ZEVO_CarController* ControlTest::SpawnCar(const glm::vec3& pos, bool registerAsPlayer, bool controllable) {
    return ZEVO::SpawnZEV("ZEVO_MinimalCar", pos, glm::quat(1, 0, 0, 0), registerAsPlayer, controllable, true);
}

ZEVO_InputManager* ControlTest::Hub() { return ZEVO_InputManager::Instance(); }

ZEVO_Camera* ControlTest::CameraRig() {
    rw::SceneObject* rig = rw::SceneObject::Create("ZEVO_Camera");
    rig->SetActive(false);
    rw::SceneObject* camObj = rw::SceneObject::Create("Camera", &rig->transform());
    camObj->AddComponent<rw::Camera>();
    auto* cam = rig->AddComponent<ZEVO_Camera>();
    rig->SetActive(true);
    return cam;
}

}  // namespace control_test
