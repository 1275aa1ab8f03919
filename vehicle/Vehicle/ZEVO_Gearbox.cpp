/*
 * Turns the torque coming in from the previous drivetrain stage into geared torque for the
 * differentials, and decides when gears change. ReceiveOutput stores the incoming torque; the
 * physics step then settles the gear state, applies ratio and direction, and sends an equal share
 * per active differential through outputEvent. Shift requests end in ShiftToGear, which starts a
 * timed routine. While that routine runs, shiftingNow blocks further requests and holds the
 * gearbox in neutral unless a gear override is active.
 */
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Engine.hpp"

void ZEVO_Gearbox::CurrentGearState::Reflect(rw::TypeBuilder<CurrentGearState>& t) {
    t.Field("gearState", &CurrentGearState::gearState);
}

RW_REGISTER(ZEVO_Gearbox, t) {
    t.Field("overrideGear", &ZEVO_Gearbox::overrideGear);
    t.Field("gearRatios", &ZEVO_Gearbox::gearRatios);
    t.Field("gearRPMs", &ZEVO_Gearbox::gearRPMs);
    t.Field("currentGear", &ZEVO_Gearbox::currentGear);
    t.Field("gearInput", &ZEVO_Gearbox::gearInput);
    t.Field("forceToNGear", &ZEVO_Gearbox::forceToNGear);
    t.Field("forceToRGear", &ZEVO_Gearbox::forceToRGear);
    t.Field("currentGearState", &ZEVO_Gearbox::currentGearState);
    t.Field("defaultGearState", &ZEVO_Gearbox::defaultGearState);
    t.Field("targetSpeeds", &ZEVO_Gearbox::targetSpeeds);
    t.Field("shiftingTime", &ZEVO_Gearbox::shiftingTime);
    t.Field("shiftingNow", &ZEVO_Gearbox::shiftingNow);
    t.Field("dontShiftTimer", &ZEVO_Gearbox::dontShiftTimer);
    t.Field("lastTimeShifted", &ZEVO_Gearbox::lastTimeShifted);
    t.Field("automaticTransmission", &ZEVO_Gearbox::automaticTransmission);
    t.Field("transmissionType", &ZEVO_Gearbox::transmissionType);
    t.Field("automaticGearSelector", &ZEVO_Gearbox::automaticGearSelector);
    t.Field("shiftThreshold", &ZEVO_Gearbox::shiftThreshold);
    t.Field("shiftUpRPM", &ZEVO_Gearbox::shiftUpRPM);
    t.Field("shiftDownRPM", &ZEVO_Gearbox::shiftDownRPM);
    t.Field("receivedTorqueAsNM", &ZEVO_Gearbox::receivedTorqueAsNM);
    t.Field("producedTorqueAsNM", &ZEVO_Gearbox::producedTorqueAsNM);
    t.Field("outputEvent", &ZEVO_Gearbox::outputEvent);
    t.Field("output", &ZEVO_Gearbox::output);
    // Output events find this method by the registered string, so renaming it here disconnects
    // listeners that were authored with the old name.
    t.Method("ReceiveOutput", &ZEVO_Gearbox::ReceiveOutput);
    t.Method("ShiftUp", &ZEVO_Gearbox::ShiftUp);
    t.Method("ShiftDown", &ZEVO_Gearbox::ShiftDown);
    t.Method("ShiftReverse", &ZEVO_Gearbox::ShiftReverse);
    t.Method("ShiftToN", &ZEVO_Gearbox::ShiftToN);
    t.Method("ShiftToGear", &ZEVO_Gearbox::ShiftToGear);
    t.Method("DisableOverride", &ZEVO_Gearbox::DisableOverride);
    t.Method("Reload", &ZEVO_Gearbox::Reload);
}

ZEVO_Gearbox::ZEVO_Gearbox() = default;
ZEVO_Gearbox::~ZEVO_Gearbox() = default;

// Gears count from 0, and an index outside the list gives 0, which callers see as a gear that
// transmits no torque.
float ZEVO_Gearbox::GearRatio(int gear) const {
    if (gear < 0 || gear >= NumberOfGears()) return 0.0f;
    return gearRatios[static_cast<size_t>(gear)];
}

// ---------------------------------------------------------------------------
// Frame and step

void ZEVO_Gearbox::OnFrame() {
    if (lastTimeShifted > 0.0f) lastTimeShifted -= rw::Time::deltaTime();
    // The lower bound removes the overshoot of the last subtraction, so the timer rests at exactly
    // 0.
    lastTimeShifted = rw::Mathf::Clamp(lastTimeShifted, 0.0f, 10.0f);
}

// Gear selection has to come before the torque calculation, because the state chosen here sets
// both gearInput and the sign. With an override active the whole selection is skipped and the
// values from OverrideGear stay in force.
void ZEVO_Gearbox::OnPhysicsStep() {
    GearState& state = currentGearState.gearState;
    if (!overrideGear) {
        switch (transmissionType) {
            case TransmissionType::Automatic: AutomaticTransmission(); break;
            case TransmissionType::Automatic_DNRP: AutomaticTransmissionDNRP(); break;
            case TransmissionType::Manual: break;
        }
        // Later lines win: forced reverse beats forced neutral, and a shift in progress beats
        // both, so no torque passes until ShiftTo ends.
        if (forceToNGear) state = GearState::Neutral;
        if (forceToRGear) state = GearState::InReverseGear;
        if (shiftingNow) state = GearState::Neutral;
        gearInput = state == GearState::Park || state == GearState::Neutral ? 0.0f : 1.0f;
    }

    // An empty ratio list (or a gear outside it) transmits nothing, like neutral.
    producedTorqueAsNM = receivedTorqueAsNM * GearRatio(currentGear) * gearInput;
    // Reverse has no ratio of its own; it uses the current gear's, which ShiftTo sets to 0, and
    // flips the sign.
    if (state == GearState::InReverseGear) producedTorqueAsNM = -producedTorqueAsNM;

    auto* root = CarController();
    const int active = root ? root->ActiveDifferentials() : 0;
    // Example: 200 N·m through a ratio of 4.35 gives 870, or 435 for each of two active
    // differentials. With none active the division is avoided and the event still fires, so
    // listeners receive a zero.
    output.NM = active > 0 ? producedTorqueAsNM / static_cast<float>(active) : 0.0f;
    outputEvent.Invoke(output);
}

void ZEVO_Gearbox::AutomaticTransmissionDNRP() {
    if (overrideGear) return;
    GearState& state = currentGearState.gearState;
    // The selector rewrites the state on every step, before the forced states and the shifting
    // check in OnPhysicsStep can replace it.
    switch (automaticGearSelector) {
        case SemiAutomaticDNRPGear::D: state = GearState::InForwardGear; break;
        case SemiAutomaticDNRPGear::N: state = GearState::Neutral; break;
        case SemiAutomaticDNRPGear::R: state = GearState::InReverseGear; break;
        case SemiAutomaticDNRPGear::P: state = GearState::Park; break;
    }
    AutomaticTransmission();
}

// An upshift needs high engine speed and also both the wheel-derived speed and the vehicle speed
// at the gear's target times shiftThreshold, so revving with spinning wheels alone does not
// trigger it. With a target of 120 and a threshold of 0.8, both must reach 96. A low engine speed
// instead jumps straight to the eligible gear, which may skip several.
void ZEVO_Gearbox::AutomaticTransmission() {
    if (overrideGear) return;
    auto* root = CarController();
    if (!root) return;
    const float e = root->engineRPM;
    // This call also refreshes targetSpeeds, which FindEligibleGear reads below, so it must stay
    // ahead of it.
    const std::vector<float>& speeds = FindTargetSpeed();
    const bool reverse = currentGearState.gearState == GearState::InReverseGear;

    bool wantUp = false, wantChange = false;
    if (currentGear >= 0 && currentGear < NumberOfGears() && !reverse && e >= shiftUpRPM) {
        const float need = speeds[static_cast<size_t>(currentGear)] * shiftThreshold;
        if (root->wheelRPM2Speed >= need && root->speed >= need && !shiftingNow) wantUp = true;
    }
    if (currentGear >= 1 && !reverse && e <= shiftDownRPM && FindEligibleGear() != currentGear) wantChange = true;

    // With dontShiftTimer set, automatic shifts wait until the 1 s started by ShiftTo has run down
    // to 0.02 s. Without it the timer is cleared and there is no pause. Manual requests do not
    // check the timer.
    if (!dontShiftTimer) lastTimeShifted = 0.0f;
    if (shiftingNow || lastTimeShifted > 0.02f) return;

    if (wantChange) ShiftToGear(FindEligibleGear());
    if (wantUp) ShiftUp();
}

// ---------------------------------------------------------------------------
// Target speeds

void ZEVO_Gearbox::TargetSpeedsFor(float maximumSpeed, const std::vector<float>& ratios, std::vector<float>& out) {
    // The last gear reaches maximumSpeed and the others scale inversely with their ratio: 240 with
    // ratios 2, 1.5 and 1 gives 120, 160 and 240. A zero ratio gets 0 instead of a division by
    // zero.
    out.resize(ratios.size());
    const float last = ratios.empty() ? 0.0f : ratios.back();
    for (size_t i = 0; i < ratios.size(); ++i) out[i] = ratios[i] != 0.0f ? maximumSpeed / ratios[i] * last : 0.0f;
}

// Picks the first gear whose target lies strictly above the speed, so the targets should rise with
// the index, as they do when ratios fall. With 120, 160 and 240, a speed of 130 gives gear 1, and
// so does exactly 120. If no target is higher, or the list is empty, the result is 0.
int ZEVO_Gearbox::EligibleGear(const std::vector<float>& speeds, float speed) {
    for (size_t i = 0; i < speeds.size(); ++i)
        if (speeds[i] > speed) return static_cast<int>(i);
    return 0;
}

// The returned reference is to the member itself, so the next call overwrites its contents.
// Without a controller all targets become 0.
const std::vector<float>& ZEVO_Gearbox::FindTargetSpeed() {
    auto* root = CarController();
    TargetSpeedsFor(root ? root->maximumSpeed : 0.0f, gearRatios, targetSpeeds);
    return targetSpeeds;
}

// Uses targetSpeeds as FindTargetSpeed last left them and does not recompute them.
int ZEVO_Gearbox::FindEligibleGear() {
    auto* root = CarController();
    return EligibleGear(targetSpeeds, root ? root->speed : 0.0f);
}

const std::vector<float>& ZEVO_Gearbox::GearRPMs() {
    // Refilled on each call; entries stay 0 for a zero ratio or when no engine is found. A limit
    // of 7000 rpm and a ratio of 2 give 3500.
    gearRPMs.assign(gearRatios.size(), 0.0f);
    auto* root = CarController();
    ZEVO_Engine* engine = root ? root->GetComponentInChildren<ZEVO_Engine>(true) : nullptr;
    if (engine)
        for (size_t i = 0; i < gearRatios.size(); ++i)
            if (gearRatios[i] != 0.0f) gearRPMs[i] = engine->maxEngineRPM / gearRatios[i];
    return gearRPMs;
}

// ---------------------------------------------------------------------------
// Shift requests

void ZEVO_Gearbox::ShiftUp() {
    if (shiftingNow) return;
    if (transmissionType == TransmissionType::Automatic_DNRP && automaticGearSelector != SemiAutomaticDNRPGear::D)
        return;
    // Leaving reverse goes to the first gear, not to the one after currentGear, which is already 0
    // in reverse.
    if (currentGearState.gearState == GearState::InReverseGear) {
        ShiftToGear(0);
        return;
    }
    if (currentGear + 1 < NumberOfGears()) ShiftToGear(currentGear + 1);
}

void ZEVO_Gearbox::ShiftDown() {
    if (shiftingNow) return;
    if (transmissionType == TransmissionType::Automatic_DNRP && automaticGearSelector != SemiAutomaticDNRPGear::D)
        return;
    // Below the first gear the request becomes one for reverse. Under Automatic_DNRP it ends
    // there, since the selector is at D here and ShiftReverse requires R.
    if (currentGear - 1 >= 0) ShiftToGear(currentGear - 1);
    else ShiftReverse();
}

void ZEVO_Gearbox::ShiftReverse() {
    if (shiftingNow) return;
    if (transmissionType == TransmissionType::Automatic_DNRP && automaticGearSelector != SemiAutomaticDNRPGear::R)
        return;
    auto* root = CarController();
    // Reverse is refused above a speed of 20; exactly 20 still passes.
    if (root && root->speed > 20.0f) return;
    ShiftToGear(-1);
}

void ZEVO_Gearbox::ShiftToN() {
    if (shiftingNow) return;
    GearState& state = currentGearState.gearState;
    // Works as a toggle: neutral becomes forward, and any other state, reverse and park included,
    // becomes neutral. There is no shift delay.
    state = state == GearState::Neutral ? GearState::InForwardGear : GearState::Neutral;
}

void ZEVO_Gearbox::ShiftToGear(int gear) {
    if (shiftingNow) return;
    // A gear of -1 means reverse. The handle is kept so that Reload can stop a shift halfway.
    shiftRoutine_ = StartRoutine(ShiftTo(gear));
}

// The old currentGear stays in place during the wait, and the new gear and state are written only
// after it.
rw::Routine ZEVO_Gearbox::ShiftTo(int gear) {
    shiftingNow = true;
    co_await rw::WaitForSeconds(shiftingTime);
    lastTimeShifted = 1.0f;
    currentGearState.gearState = gear == -1 ? GearState::InReverseGear : GearState::InForwardGear;
    shiftingNow = false;
    // The clamp maps reverse (-1) to index 0 and a request for gear 9 in a six-speed box to 5.
    currentGear = NumberOfGears() > 0 ? std::clamp(gear, 0, NumberOfGears() - 1) : 0;
}

// The gear is not range-checked here; GearRatio turns an index outside the list into zero torque.
void ZEVO_Gearbox::OverrideGear(int targetGear, float targetGearInput, GearState gearState) {
    currentGear = targetGear;
    gearInput = targetGearInput;
    currentGearState.gearState = gearState;
    overrideGear = true;
}

// Gear and state stay as the override left them until the next step or shift changes them, while
// gearInput is derived from the state again.
void ZEVO_Gearbox::DisableOverride() { overrideGear = false; }

// Only stores the torque; it is used in the next OnPhysicsStep and stays until another payload
// replaces it.
void ZEVO_Gearbox::ReceiveOutput(const ZEVO_Output& payload) { receivedTorqueAsNM = payload.NM; }

void ZEVO_Gearbox::Reload() {
    // The routine is stopped first, as it would otherwise finish later and overwrite the gear and
    // state reset below.
    if (shiftRoutine_) StopRoutine(shiftRoutine_);
    shiftRoutine_ = {};
    shiftingNow = false;
    lastTimeShifted = 0.0f;
    currentGearState.gearState = defaultGearState;
    currentGear = 0;
    gearInput = 0.0f;
    receivedTorqueAsNM = producedTorqueAsNM = 0.0f;
}

std::vector<float> ZEVO_Gearbox::GearPreset(int totalGears) {
    switch (totalGears) {
        case 1: return {1.0f};
        case 2: return {2.0f, 1.0f};
        case 3: return {2.0f, 1.5f, 1.0f};
        case 4: return {2.86f, 1.62f, 1.0f, 0.72f};
        case 5: return {4.23f, 2.52f, 1.66f, 1.22f, 1.0f};
        case 6: return {4.35f, 2.5f, 1.66f, 1.23f, 1.0f, 0.85f};
        case 7: return {4.5f, 2.5f, 1.66f, 1.23f, 1.0f, 0.9f, 0.8f};
        case 8: return {4.6f, 2.5f, 1.86f, 1.43f, 1.23f, 1.05f, 0.9f, 0.72f};
        // Counts outside 1 to 8 give that many zero ratios, which transmit nothing until filled
        // in; a negative count gives an empty list.
        default: return std::vector<float>(static_cast<size_t>(std::max(totalGears, 0)), 0.0f);
    }
}

void ZEVO_Gearbox::InitGears(int totalGears) { gearRatios = GearPreset(totalGears); }

void ZEVO_Gearbox::RegisterInto(ZEVO_CarController& root) { root.Gearbox(this); }
