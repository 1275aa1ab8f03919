/*
 * Drives two test panels. The override panel copies its sliders into one input record every frame
 * and, while overrideNow is set, hands that record to the target vehicle's input module. The API
 * panel spawns a vehicle, remembers it and passes it to ZEVO's static functions. Switching the
 * override on takes effect in OnFrame, while switching it off acts on the vehicle at once.
 */
#include "control/Demo/ZEVO_UI_TestPanels.hpp"

#include "engine/core/Assets.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Components.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Widgets.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Settings/ZEVO_AssetReference.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Input.hpp"

RW_REGISTER(ZEVO_UI_OverrideVehicleExample, t) {
    t.Field("targetVehicle", &ZEVO_UI_OverrideVehicleExample::targetVehicle);
    t.Field("takePlayerVehicle", &ZEVO_UI_OverrideVehicleExample::takePlayerVehicle);
    t.Field("overrideNow", &ZEVO_UI_OverrideVehicleExample::overrideNow);
    t.Field("throttle", &ZEVO_UI_OverrideVehicleExample::throttle);
    t.Field("brake", &ZEVO_UI_OverrideVehicleExample::brake);
    t.Field("steering", &ZEVO_UI_OverrideVehicleExample::steering);
    t.Field("handbrake", &ZEVO_UI_OverrideVehicleExample::handbrake);
    t.Field("nos", &ZEVO_UI_OverrideVehicleExample::nos);
    t.Field("statusText", &ZEVO_UI_OverrideVehicleExample::statusText);
    t.Method("EnableOverride", &ZEVO_UI_OverrideVehicleExample::EnableOverride);
    t.Method("DisableOverride", &ZEVO_UI_OverrideVehicleExample::DisableOverride);
}

RW_REGISTER(ZEVO_UI_APITest, t) {
    t.Field("spawnableVehicle", &ZEVO_UI_APITest::spawnableVehicle);
    t.Field("spawnedVehicle", &ZEVO_UI_APITest::spawnedVehicle);
    t.Method("SpawnZEV", &ZEVO_UI_APITest::SpawnZEV);
    t.Method("Register", &ZEVO_UI_APITest::Register);
    t.Method("SetCanControl", &ZEVO_UI_APITest::SetCanControl);
    t.Method("SetEngine", &ZEVO_UI_APITest::SetEngine);
}

namespace {
// A slider that is not assigned counts as 0, so that input stays released.
float ValueOf(const rw::Ref<rw::Slider>& s) {
    const rw::Slider* slider = s.Get();
    return slider ? slider->value : 0.0f;
}
}  // namespace

// Only sets the flag; the next OnFrame passes the record on.
void ZEVO_UI_OverrideVehicleExample::EnableOverride() { overrideNow = true; }

void ZEVO_UI_OverrideVehicleExample::DisableOverride() {
    // If the flag stayed set, the next OnFrame would override the vehicle again.
    overrideNow = false;
    if (ZEVO_CarController* car = targetVehicle.Get())
        if (ZEVO_Input* input = car->Inputs()) input->DisableOverrideInputs();
}

void ZEVO_UI_OverrideVehicleExample::OnFrame() {
    // The target is refreshed before it is used below, so a change of player vehicle takes effect
    // in the same frame. Without a scene manager the earlier target stays.
    if (takePlayerVehicle)
        if (ZEVO_SceneManager* manager = ZEVO_Singleton<ZEVO_SceneManager>::Instance())
            targetVehicle = manager->activePlayerVehicle.Get();
    // Filled even while the override is off, so the record already holds the sliders' current
    // positions when it is switched on.
    newInputs->throttleInput = ValueOf(throttle);
    newInputs->brakeInput = ValueOf(brake);
    newInputs->steerInput = ValueOf(steering);
    newInputs->handbrakeInput = ValueOf(handbrake);
    newInputs->nosInput = ValueOf(nos);
    if (overrideNow)
        if (ZEVO_CarController* car = targetVehicle.Get())
            if (ZEVO_Input* input = car->Inputs()) input->OverrideInputs(newInputs);
    if (rw::Text* status = statusText.Get())
        status->text = std::string("Status: ") + (overrideNow ? "Enabled" : "Disabled");
}

void ZEVO_UI_APITest::SpawnZEV() {
    rw::Camera* cam = rw::Camera::main();
    // Without a main camera the vehicle spawns at the origin, unrotated: glm::quat takes w first,
    // so (1, 0, 0, 0) is the identity.
    const glm::vec3 p = cam ? cam->transform().position() : glm::vec3(0.0f);
    const glm::quat r = cam ? cam->transform().rotation() : glm::quat(1, 0, 0, 0);
    // Kept because the other buttons act on this vehicle.
    spawnedVehicle = ZEVO::SpawnZEV(spawnableVehicle.get(), p, r, false, false, false);
}

void ZEVO_UI_APITest::Register(bool state) {
    if (state) ZEVO::RegisterPlayerVehicle(spawnedVehicle.Get());
    else ZEVO::DeRegisterPlayerVehicle();
}

void ZEVO_UI_APITest::SetCanControl(bool state) { ZEVO::SetControl(spawnedVehicle.Get(), state); }

void ZEVO_UI_APITest::SetEngine(bool state) { ZEVO::SetEngine(spawnedVehicle.Get(), state); }
