// The vehicle input module: turns a driver input record into the inputs the
// car controller copies every physics step. For the player's vehicle it holds
// the input hub's shared record; an AI driver or a replay hands in its own
// record (OverrideInputs). Every frame it applies the dead zones and the
// driving aids (automatic reverse, throttle/brake swap in reverse, throttle
// cut while shifting, counter-steering, the steering limiter and the
// speed-dependent steering factor), and it carries out 22 of the hub's button
// events for a vehicle the player may control.
#pragma once

#include "vehicle/Base/ZEVO_Inputs.hpp"
#include "engine/core/Curve.hpp"
#include "engine/core/Event.hpp"
#include "vehicle/Base/ZEVO_Component.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"

class IZEVO_InputHub;

class ZEVO_Input : public ZEVO_Component {
    RW_TYPE(ZEVO_Input, ZEVO_Component)
public:
    ZEVO_Input();
    ~ZEVO_Input() override;

    bool overridePlayerInputs = false;         // the record was handed in by OverrideInputs
    bool overrideExternalInputs = false;       // skip the vehicle-side driving aids
    ZEVO_InputsRef inputs = ZEVO_NewInputs();  // the record read every frame (shared)

    // Processed inputs that the car controller copies.
    float throttleInput = 0.0f;   // 0..1 after the dead zone and the aids
    float steerInput = 0.0f;      // always within [-1, 1]
    float brakeInput = 0.0f;      // 0..1
    float handbrakeInput = 0.0f;  // 0..1
    float clutchInput = 0.0f;     // 0..1
    float nosInput = 0.0f;        // 0..1

    // Steering factor (0..1) by absolute speed in km/h; an empty curve means none.
    rw::AnimationCurve steeringCurve{{{0, 1}, {100, 0.2f}, {200, 0.15f}}};
    bool steeringLimiter = true;      // limit steering against the slide
    bool counterSteering = true;      // add counter-steering from front slip
    float counterSteerFactor = 0.5f;  // factor on the sideways slip angle fed back as steering
    bool autoReverse = true;          // brake at standstill selects reverse (automatic gearbox)
    bool inverseThrottleBrakeOnReverse = true;
    bool cutThrottleWhenShifting = true;
    bool applyBrakeOnDisable = false;     // read by the car controller when control is off
    bool applyHandBrakeOnDisable = true;  // likewise

    float steeringDeadzone = 0.05f;   // fraction of full input ignored
    float throttleDeadzone = 0.05f;   // fraction of full input ignored
    float brakeDeadzone = 0.05f;      // fraction of full input ignored
    float handbrakeDeadzone = 0.05f;  // fraction of full input ignored
    float nosDeadzone = 0.05f;        // fraction of full input ignored
    float clutchDeadzone = 0.05f;     // fraction of full input ignored

    bool oldCanControl = false;  // the root's flags seen in the last frame
    bool oldExternalControl = false;

    // The input hub (cached; found or created through its singleton).
    IZEVO_InputHub* ZEVOInputManager();

    bool overrideInternalInputs() const { return overridePlayerInputs; }
    void overrideInternalInputs(bool value) { overridePlayerInputs = value; }

    // Read this record (by reference) instead of the hub's from now on.
    void OverrideInputs(ZEVO_InputsRef overridedInputs);
    // Take the hub's record again from the next frame.
    void DisableOverrideInputs();
    // A new empty record; the six processed inputs to 0.
    void ResetInputs();
    // An enable or disable starts from a fresh record.
    void Reload() override { ResetInputs(); }

    // Installs a handling preset's steering curve, authored in degrees of
    // steering angle by km/h, as this module's steering factor: every value is
    // divided by the front axle's maximum steer angle (so a preset's 40 degrees
    // reads as 1 on an axle that steers 40 degrees at most). Without a front
    // axle or with a non-positive maximum the curve is taken as it is.
    void InstallPresetSteeringCurve(const rw::AnimationCurve& steerAngleBySpeed);

    // 0 when |input| < deadzone, else sign(input)·(|input| − deadzone)/(1 − deadzone);
    // a dead zone of 1 or more gives 0.
    static float ApplyDeadzone(float input, float deadzone);

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

    // ---- button handlers (act only on a vehicle the player may control) ----
    void ZEVO_InputManager_OnPressedLowBeamLights();
    void ZEVO_InputManager_OnPressedHighBeamLights();
    void ZEVO_InputManager_OnPressedLeftIndicatorLights();
    void ZEVO_InputManager_OnPressedRightIndicatorLights();
    void ZEVO_InputManager_OnPressedIndicatorLights();
    void ZEVO_InputManager_OnSteeringHelper();
    void ZEVO_InputManager_OnTractionHelper();
    void ZEVO_InputManager_OnAngularDragHelper();
    void ZEVO_InputManager_OnABS();
    void ZEVO_InputManager_OnESP();
    void ZEVO_InputManager_OnTCS();
    void ZEVO_InputManager_OnStartEngine();
    void ZEVO_InputManager_OnStopEngine();
    void ZEVO_InputManager_OnGearShiftedUp();
    void ZEVO_InputManager_OnGearShiftedDown();
    void ZEVO_InputManager_OnGearShiftedTo(int gear);
    void ZEVO_InputManager_OnGearShiftedToN();
    void ZEVO_InputManager_OnGearToggle(ZEVO_Gearbox::TransmissionType type);
    void ZEVO_InputManager_OnAutomaticGear(ZEVO_Gearbox::SemiAutomaticDNRPGear selector);
    void ZEVO_InputManager_OnTrailerDetach();
    void ZEVO_InputManager_OnRecord();
    void ZEVO_InputManager_OnReplay();

private:
    // The vehicle-side driving aids, in order.
    void VehicleControlledInputs();
    bool Controllable();
    void Inform(const std::string& text);
    void SubscribeHub();
    void UnsubscribeHub();

    bool subscribed_ = false;

protected:
    void RegisterInto(ZEVO_CarController& root) override;
};
