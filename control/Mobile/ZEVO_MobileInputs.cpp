/*
 * Decides each frame which touch controls are visible and condenses them into throttle, brake,
 * handbrake, nitrous and steering values. OnFrame first settles visibility from the settings and
 * the player's vehicle, then reads the controls, then adds tilt, and clamps last. The clamps must
 * stay at the end because throttle and steering are sums that can leave their range on the way.
 * Without settings, or with touch control switched off, it returns before reading anything.
 */
#include "control/Mobile/ZEVO_MobileInputs.hpp"

#include <algorithm>

#include "control/Rebind/ZEVO_GamepadIcons.hpp"
#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Manager/ZEVO_Singleton.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(ZEVO_MobileInputs, t) {
    t.Field("mobileCanvas", &ZEVO_MobileInputs::mobileCanvas);
    t.Field("throttle", &ZEVO_MobileInputs::throttle);
    t.Field("brake", &ZEVO_MobileInputs::brake);
    t.Field("left", &ZEVO_MobileInputs::left);
    t.Field("right", &ZEVO_MobileInputs::right);
    t.Field("ebrake", &ZEVO_MobileInputs::ebrake);
    t.Field("nos", &ZEVO_MobileInputs::nos);
    t.Field("steeringWheel", &ZEVO_MobileInputs::steeringWheel);
    t.Field("joystick", &ZEVO_MobileInputs::joystick);
}

namespace {
// Shows or hides a control's object, touching it only when its state differs.
template <class T>
void Show(const rw::Ref<T>& control, bool on) {
    if (T* c = control.Get())
        if (c->object().activeSelf() != on) c->object().SetActive(on);
}
}  // namespace

ZEVO_MobileInputs* ZEVO_MobileInputs::Instance() {
    // A component already marked for destruction no longer counts, so a new search replaces it. A
    // search that finds nothing leaves the cache empty and the next call searches again.
    if (ZEVO_MobileInputs* m = instance_.Get(); m && !m->IsDestroyPending()) return m;
    if (!rw::Engine::Exists()) return nullptr;
    instance_ = rw::FindObjectOfType<ZEVO_MobileInputs>();
    return instance_.Get();
}

void ZEVO_MobileInputs::OnCreated() { ZEVO_GamepadIcons::RegisterProceduralGlyphs(); }

void ZEVO_MobileInputs::OnFrame() {
    ZEVO_Settings* settings = ZEVOSettings();
    if (!settings) return;
    rw::SceneObject* canvas = mobileCanvas.Get();
    if (!settings->mobileControllerEnabled) {
        if (canvas && canvas->activeSelf()) canvas->SetActive(false);
        return;
    }
    if (canvas && !canvas->activeSelf()) canvas->SetActive(true);

    if (ZEVO_SceneManager* sm = ZEVO_Singleton<ZEVO_SceneManager>::Instance())
        if (ZEVO_CarController* car = sm->activePlayerVehicle.Get()) {
            ZEVO_OtherAddons* addons = car->OtherAddonsManager();
            // The nitrous button follows the current vehicle's equipment; with no scene manager or
            // no active vehicle its visibility stays as it was.
            Show(nos, addons && addons->Nos());
        }

    using Mode = ZEVO_Settings::MobileController;
    // In Gyro mode none of the four steering controls below match, so all are hidden and tilt
    // alone steers.
    const Mode mode = settings->mobileController;
    Show(steeringWheel, mode == Mode::SteeringWheel);
    Show(joystick, mode == Mode::Joystick);
    Show(left, mode == Mode::TouchScreen);
    Show(right, mode == Mode::TouchScreen);
    rw::InputDevice* accelerometer = rw::Input::GetDevice("Accelerometer");
    // The sensor is switched on only when tilt needs it, and its reading further down is used only
    // once it reports enabled.
    if (mode == Mode::Gyro && accelerometer && !accelerometer->enabled()) rw::Input::EnableDevice(accelerometer);

    if (ZEVO_UIController* c = throttle.Get()) throttleInput = c->input;
    // Every steering source adds up from nothing each frame (hidden controls read 0),
    // so a scene without left and right buttons does not keep last frame's steering.
    float steer = 0.0f;
    // Opposite presses cancel out: right at 1.0 and left at 0.4 steer 0.6 to the right. Both
    // buttons must exist for either to count.
    if (left.Get() && right.Get()) steer = right.Get()->input - left.Get()->input;
    if (ZEVO_UI_SteeringWheelController* w = steeringWheel.Get()) steer += w->input;
    if (ZEVO_UI_Joystick* j = joystick.Get()) steer += j->inputHorizontal();
    steerInput = steer;
    if (ZEVO_UIController* c = brake.Get()) brakeInput = c->input;
    if (ZEVO_UIController* c = ebrake.Get()) ebrakeInput = c->input;
    if (ZEVO_UIController* c = nos.Get()) nosInput = c->input;
    throttleInput += nosInput;  // the nitrous button presses the throttle as well

    if (mode == Mode::Gyro && accelerometer && accelerometer->enabled())
        steerInput += rw::Input::acceleration().x * settings->gyroSensitivity;

    // Throttle at 0.7 with nitrous at 0.5 adds up to 1.2 and is cut to 1 here.
    throttleInput = std::clamp(throttleInput, 0.0f, 1.0f);
    brakeInput = std::clamp(brakeInput, 0.0f, 1.0f);
    ebrakeInput = std::clamp(ebrakeInput, 0.0f, 1.0f);
    nosInput = std::clamp(nosInput, 0.0f, 1.0f);
    // Covers the tilt share too: an acceleration of 0.6 with a sensitivity of 2 gives 1.2, which
    // ends as 1.
    steerInput = std::clamp(steerInput, -1.0f, 1.0f);
}
