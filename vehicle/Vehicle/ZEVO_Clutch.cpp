/*
 * Works out a pedal position between 0 and 1 each physics step and passes the received torque on
 * in proportion to how far the clutch is engaged. The position is settled before the torque is
 * sent, so the gearbox side gets a value that fits this step's pedal. Torque arrives through
 * ReceiveOutput and is kept until the next delivery. OverrideInput freezes the position until
 * DisableOverride.
 */
#include "vehicle/Vehicle/ZEVO_Clutch.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

using rw::Mathf;

RW_REGISTER(ZEVO_Clutch, t) {
    t.Field("overrideClutch", &ZEVO_Clutch::overrideClutch);
    t.Field("clutchInput", &ZEVO_Clutch::clutchInput);
    t.Field("clutchInputRaw", &ZEVO_Clutch::clutchInputRaw);
    t.Field("clutchInertia", &ZEVO_Clutch::clutchInertia);
    t.Field("automaticClutch", &ZEVO_Clutch::automaticClutch);
    t.Field("forceToPressClutch", &ZEVO_Clutch::forceToPressClutch);
    t.Field("pressClutchWhileShiftingGears", &ZEVO_Clutch::pressClutchWhileShiftingGears);
    t.Field("pressClutchWhileHandbraking", &ZEVO_Clutch::pressClutchWhileHandbraking);
    t.Field("engageRPM", &ZEVO_Clutch::engageRPM);
    t.Field("receivedTorqueAsNM", &ZEVO_Clutch::receivedTorqueAsNM);
    t.Field("producedTorqueAsNM", &ZEVO_Clutch::producedTorqueAsNM);
    t.Field("outputEvent", &ZEVO_Clutch::outputEvent);
    t.Field("output", &ZEVO_Clutch::output);
    t.Method("ReceiveOutput", &ZEVO_Clutch::ReceiveOutput);
    t.Method("OverrideInput", &ZEVO_Clutch::OverrideInput);
    t.Method("DisableOverride", &ZEVO_Clutch::DisableOverride);
    t.Method("Reload", &ZEVO_Clutch::Reload);
}

ZEVO_Clutch::ZEVO_Clutch() = default;
ZEVO_Clutch::~ZEVO_Clutch() = default;

void ZEVO_Clutch::OnPhysicsStep() {
    Input(rw::Time::deltaTime());
    Output();
}

// Near standstill the pedal is released by throttle: at 0 throttle the target is 1, at 0.05 it is
// 0.5 and from 0.1 it is 0. Low revs under throttle add up to 0.25, for example 0.125 at 50 rpm
// below engage. Handbrake and shifting are tested last so that they win over both.
float ZEVO_Clutch::AutomaticTarget(float throttle, float speedKmh, float engineRPM, float engage, float handbrake,
                                   bool shifting, bool pressWhileHandbraking, bool pressWhileShifting) {
    float target = std::fabs(speedKmh) < 10.0f ? 1.0f - Mathf::Clamp01(10.0f * throttle) : 0.0f;
    if (throttle > 0.1f && engineRPM < engage) target += 0.25f * Mathf::Clamp01((engage - engineRPM) / 100.0f);
    target = Mathf::Clamp01(target);
    if ((pressWhileHandbraking && handbrake >= 0.75f) || (pressWhileShifting && shifting)) target = 1.0f;
    return target;
}

void ZEVO_Clutch::Input(float dt) {
    // An overridden value skips the clamp below as well, so the caller must supply 0..1.
    if (overrideClutch) return;
    if (automaticClutch) {
        auto* root = CarController();
        if (root) {
            const float target =
                AutomaticTarget(root->throttleInput_P, root->speed, root->engineRPM, engageRPM, root->handbrakeInput_V,
                                root->shiftingNow, pressClutchWhileHandbraking, pressClutchWhileShiftingGears);
            // Full travel takes one second at an inertia of 0.5, and an inertia of 1 stops the
            // pedal moving.
            clutchInputRaw = Mathf::MoveTowards(clutchInputRaw, target, 2.0f * (1.0f - clutchInertia) * dt);
        }
        if (clutchInputRaw > 0.98f) clutchInput = 1.0f;
        else if (clutchInputRaw < 0.02f) clutchInput = 0.0f;
        else clutchInput = clutchInputRaw;
    }
    if (forceToPressClutch) clutchInput = 1.0f;
    clutchInput = Mathf::Clamp01(clutchInput);
}

void ZEVO_Clutch::Output() {
    // 300 N·m at a pedal position of 0.25 passes 225 N·m on.
    producedTorqueAsNM = receivedTorqueAsNM * (1.0f - clutchInput);
    output.NM = producedTorqueAsNM;
    outputEvent.Invoke(output);
}

void ZEVO_Clutch::ReceiveOutput(const ZEVO_Output& payload) { receivedTorqueAsNM = payload.NM; }

void ZEVO_Clutch::OverrideInput(float targetInput) {
    clutchInput = clutchInputRaw = targetInput;
    overrideClutch = true;
}

void ZEVO_Clutch::DisableOverride() { overrideClutch = false; }

void ZEVO_Clutch::Reload() {
    // Starts fully pressed, so no torque passes until the pedal has eased off.
    clutchInput = clutchInputRaw = 1.0f;
    receivedTorqueAsNM = producedTorqueAsNM = 0.0f;
}

void ZEVO_Clutch::RegisterInto(ZEVO_CarController& root) { root.Clutch(this); }
