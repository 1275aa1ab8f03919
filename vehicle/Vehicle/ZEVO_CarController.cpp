/*
 * Turns the state of many vehicle modules into one set of plain numbers each physics step. Driver
 * inputs go out through the _P fields, what the modules applied comes back through the _V fields,
 * and speeds, ratios and torques are then worked out from both sets of module data. The averaging
 * helpers feed that last stage and treat missing modules, empty axle lists and disabled wheels as
 * ordinary cases. Handling presets take a separate path: an event or enabling starts a routine
 * that waits one physics step and then writes the preset into the modules. Contacts are relayed to
 * the modules that react to them.
 */
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/physics/Physics.hpp"
#include "vehicle/Audio/ZEVO_Audio.hpp"
#include "vehicle/Event/ZEVO_Events.hpp"
#include "vehicle/Others/ZEVO_Nos.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Others/ZEVO_TrailerController.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"
#include "vehicle/Vehicle/ZEVO_Axle.hpp"
#include "vehicle/Vehicle/ZEVO_Axles.hpp"
#include "vehicle/Vehicle/ZEVO_Clutch.hpp"
#include "vehicle/Vehicle/ZEVO_Damage.hpp"
#include "vehicle/Others/ZEVO_Particles.hpp"
#include "vehicle/Vehicle/ZEVO_Differential.hpp"
#include "vehicle/Vehicle/ZEVO_Engine.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"
#include "vehicle/Vehicle/ZEVO_Input.hpp"
#include "vehicle/Vehicle/ZEVO_Stability.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

RW_REGISTER(ZEVO_CarController, t) {
    // Because the root steps ahead of the modules, they find this step's _P inputs ready, while
    // the _V values and drivetrain figures it reads back are those the modules left at their
    // previous step.
    t.Order(-10);
    t.Field("canControl", &ZEVO_CarController::canControl);
    t.Field("externalControl", &ZEVO_CarController::externalControl);
    t.Field("ineffectiveBehavior", &ZEVO_CarController::ineffectiveBehavior);
    t.Field("minEngineRPM", &ZEVO_CarController::minEngineRPM);
    t.Field("maxEngineRPM", &ZEVO_CarController::maxEngineRPM);
    // The strings are the names that engine messages are matched against, so renaming a method
    // must leave its string as it is.
    t.Method("SetCanControl", &ZEVO_CarController::SetCanControl);
    t.Method("SetEngine", &ZEVO_CarController::SetEngine);
    t.Method("StartEngine", &ZEVO_CarController::StartEngine);
    t.Method("KillEngine", &ZEVO_CarController::KillEngine);
}

ZEVO_CarController::ZEVO_CarController() = default;
ZEVO_CarController::~ZEVO_CarController() = default;

// --- engine messages and control ---

void ZEVO_CarController::SetCanControl(bool state) { canControl = state; }

// Does nothing without an engine module. The root's own engineRunning copy follows at the next
// AggregateDrivetrain.
void ZEVO_CarController::SetEngine(bool state) {
    if (ZEVO_Engine* engine = Engine()) engine->engineRunning = state;
}

void ZEVO_CarController::StartEngine() { SetEngine(true); }

void ZEVO_CarController::KillEngine() { SetEngine(false); }

// One grounded axle is enough, and the search stops there. A vehicle without an axle manager
// counts as airborne, and null list entries are skipped.
bool ZEVO_CarController::IsGrounded() {
    ZEVO_Axles* manager = AxleManager();
    if (!manager) return false;
    for (const auto& axle : manager->Axles())
        if (axle && axle->isGrounded) return true;
    return false;
}

// Walks from registry to attacher to trailer, and a gap at any link gives null. The attached flag
// is tested last, so a trailer that the attacher still refers to but that is no longer attached
// also gives null.
ZEVO_TrailerController* ZEVO_CarController::ConnectedTrailer() {
    ZEVO_OtherAddons* registry = OtherAddonsManager();
    ZEVO_TrailerAttacher* attacher = registry ? registry->TrailAttacher() : nullptr;
    ZEVO_TrailerController* trailer = attacher ? attacher->attachedTrailer.Get() : nullptr;
    return trailer && trailer->attached ? trailer : nullptr;
}

rw::Rigidbody* ZEVO_CarController::ConnectedTrailerBody() {
    ZEVO_TrailerController* trailer = ConnectedTrailer();
    return trailer ? trailer->Rigid() : nullptr;
}

void ZEVO_CarController::OnWheelDeflated() {
    if (ZEVO_Audio* audio = Audio()) audio->DeflateWheel();
}

void ZEVO_CarController::OnWheelInflated() {
    if (ZEVO_Audio* audio = Audio()) audio->InflateWheel();
}

// --- averages ---

namespace {

// A wheel counts when it exists and its physics wheel is enabled.
rw::WheelCollider* UsableWheel(const rw::Ref<ZEVO_WheelCollider>& wheel) {
    ZEVO_WheelCollider* w = wheel.Get();
    if (!w) return nullptr;
    rw::WheelCollider* collider = w->WheelCollider();
    return collider && collider->enabled() ? collider : nullptr;
}

// Counts two wheel places per axle, whether or not both wheels are usable: two axles give 4, and
// 25 axles give 50, which is capped at 40. The lower bound of 1 rules out a division by zero.
float WheelDivisor(size_t axleCount) { return static_cast<float>(std::clamp<size_t>(axleCount * 2, 1, 40)); }

}  // namespace

// Plain mean of the ratios: active differentials at 3.5 and 4.1 give 3.8. Null entries and those
// inactive in the hierarchy add to neither the sum nor the count.
float ZEVO_CarController::GetFinalDriveRatio() {
    float sum = 0.0f;
    int count = 0;
    for (const auto& ref : Differentials()) {
        ZEVO_Differential* d = ref.Get();
        if (!d || !d->object().activeInHierarchy()) continue;
        sum += d->finalDriveRatio;
        ++count;
    }
    // No active differential: a direct drive.
    return count > 0 ? sum / static_cast<float>(count) : 1.0f;
}

float ZEVO_CarController::GetAverageWheelRadius(const std::vector<ZEVO_Axle*>& axles) {
    if (axles.empty()) return 0.0f;
    float sum = 0.0f;
    for (ZEVO_Axle* axle : axles) {
        if (!axle) continue;
        if (rw::WheelCollider* w = UsableWheel(axle->leftWheelCollider)) sum += w->radius;
        if (rw::WheelCollider* w = UsableWheel(axle->rightWheelCollider)) sum += w->radius;
    }
    // A sum this small means that practically no wheel was usable, and it is returned undivided.
    if (sum < 0.1f) return sum;
    return sum / WheelDivisor(axles.size());
}

// Adds up magnitudes, so wheels turning backwards do not cancel wheels turning forwards and the
// result is never negative. The direction of travel has to come from elsewhere, such as the signed
// speed.
float ZEVO_CarController::GetAverageWheelRPM(const std::vector<ZEVO_Axle*>& axles) {
    if (axles.empty()) return 0.0f;
    float sum = 0.0f;
    for (ZEVO_Axle* axle : axles) {
        if (!axle) continue;
        if (rw::WheelCollider* w = UsableWheel(axle->leftWheelCollider)) sum += std::abs(w->rpm());
        if (rw::WheelCollider* w = UsableWheel(axle->rightWheelCollider)) sum += std::abs(w->rpm());
    }
    if (sum <= 0.1f) return sum;
    return sum / WheelDivisor(axles.size());
}

// Unlike the rpm mean this one keeps the sign, so +0.2 on one wheel and -0.2 on the other cancel
// to 0.
float ZEVO_CarController::GetAverageWheelSlip(const std::vector<ZEVO_Axle*>& axles) {
    if (axles.empty()) return 0.0f;
    float sum = 0.0f;
    for (ZEVO_Axle* axle : axles) {
        if (!axle) continue;
        // UsableWheel has already proved the reference non-null, which is what permits the direct
        // dereference.
        if (UsableWheel(axle->leftWheelCollider)) sum += axle->leftWheelCollider->ForwardSlip();
        if (UsableWheel(axle->rightWheelCollider)) sum += axle->rightWheelCollider->ForwardSlip();
    }
    // Tiny totals become exactly 0, the value AggregateDrivetrain tests to leave the wheel speed
    // unblended. With two axles the smallest mean that gets through is 0.1 / 4 = 0.025.
    if (std::abs(sum) < 0.1f) return 0.0f;
    return sum / WheelDivisor(axles.size());
}

// Single-axle variant that always halves the sum: radii of 0.34 and 0.36 give 0.35. A null axle or
// one with no usable wheel gives 0.
float ZEVO_CarController::GetAverageWheelRadius(ZEVO_Axle* axle) {
    if (!axle) return 0.0f;
    float sum = 0.0f;
    if (rw::WheelCollider* w = UsableWheel(axle->leftWheelCollider)) sum += w->radius;
    if (rw::WheelCollider* w = UsableWheel(axle->rightWheelCollider)) sum += w->radius;
    return sum > 0.0f ? sum * 0.5f : 0.0f;
}

// --- physics step ---

void ZEVO_CarController::ReadInputs() {
    ZEVO_Input* input = Inputs();
    // Without an input module the _P fields keep whatever they held before.
    if (!input) return;
    // Only canControl decides here; externalControl is not consulted, so an outside controller's
    // vehicle still takes its values from the input module.
    if (canControl) {
        throttleInput_P = input->throttleInput;
        brakeInput_P = input->brakeInput;
        steerInput_P = input->steerInput;
        handbrakeInput_P = input->handbrakeInput;
        clutchInput_P = input->clutchInput;
        nosInput_P = input->nosInput;
    } else {
        throttleInput_P = 0.0f;
        steerInput_P = 0.0f;
        clutchInput_P = 0.0f;
        nosInput_P = 0.0f;
        // With control taken away, the input module's two settings choose whether the vehicle is
        // held by its brakes or left to roll. Each brake is either fully on or fully off.
        brakeInput_P = input->applyBrakeOnDisable ? 1.0f : 0.0f;
        handbrakeInput_P = input->applyHandBrakeOnDisable ? 1.0f : 0.0f;
    }
}

namespace {
// Averages one axle field, chosen by the member pointer: throttle values of 1.0 and 0.5 give 0.75.
// The pointers are not checked here, so the list must hold no null. An empty list gives 0, as on a
// vehicle with no handbraked axle.
float MeanOver(const std::vector<ZEVO_Axle*>& axles, float ZEVO_Axle::*field) {
    if (axles.empty()) return 0.0f;
    float sum = 0.0f;
    for (ZEVO_Axle* axle : axles) sum += axle->*field;
    return sum / static_cast<float>(std::clamp<size_t>(axles.size(), 1, 20));
}
}  // namespace

void ZEVO_CarController::ReadBack() {
    // Everything is cleared first so that a missing module reads as 0 instead of as its last
    // value. This includes gearInput_V, so without a gearbox the rpm implied at the engine also
    // becomes 0.
    fuelInput_V = throttleInput_V = brakeInput_V = steerInput_V = 0.0f;
    handbrakeInput_V = clutchInput_V = gearInput_V = nosInput_V = 0.0f;
    if (ZEVO_Engine* engine = Engine()) fuelInput_V = engine->fuelInput;
    throttleInput_V = MeanOver(PoweredAxles(), &ZEVO_Axle::throttleInput);
    brakeInput_V = MeanOver(BrakedAxles(), &ZEVO_Axle::brakeInput);
    steerInput_V = MeanOver(SteeredAxles(), &ZEVO_Axle::steerInput);
    handbrakeInput_V = MeanOver(HandbrakedAxles(), &ZEVO_Axle::handbrakeInput);
    if (ZEVO_Clutch* clutch = Clutch()) clutchInput_V = clutch->clutchInput;
    if (ZEVO_Gearbox* gearbox = Gearbox()) gearInput_V = gearbox->gearInput;
    // Nitrous reads back as a plain switch: 1 while it is in use and otherwise the 0 set above.
    if (ZEVO_OtherAddons* registry = OtherAddonsManager())
        if (ZEVO_Nos* nos = registry->Nos(); nos && nos->nosInUse) nosInput_V = 1.0f;
    // The lights manager's switches are read here once that module exists;
    // until then the light flags keep their values.
    if (ZEVO_Axle* front = FrontAxle()) steerAngle = front->steerAngle;
}

void ZEVO_CarController::AggregateDrivetrain() {
    ZEVO_Engine* engine = Engine();
    ZEVO_Gearbox* gearbox = Gearbox();
    // Without an engine or a gearbox the matching fields are left untouched, so they hold their
    // defaults or the last values copied.
    if (engine) {
        engineStarting = engine->engineStarting;
        engineRunning = engine->engineRunning;
        engineRPM = engine->engineRPM;
        minEngineRPM = engine->minEngineRPM;
        maxEngineRPM = engine->maxEngineRPM;
    }
    if (gearbox) {
        const ZEVO_Gearbox::GearState state = gearbox->currentGearState.gearState;
        currentGear = gearbox->currentGear;
        currentGearRatio = gearbox->GearRatio(currentGear);
        // The last list entry is taken as the top gear. An empty list gives 0, which the
        // maximumSpeed formula below tests before it divides.
        lastGearRatio = gearbox->gearRatios.empty() ? 0.0f : gearbox->gearRatios.back();
        direction = state == ZEVO_Gearbox::GearState::InReverseGear ? -1 : 1;
        shiftingNow = gearbox->shiftingNow;
        reversingNow = state == ZEVO_Gearbox::GearState::InReverseGear;
        NGearNow = state == ZEVO_Gearbox::GearState::Neutral;
    }
    differentialRatio = GetFinalDriveRatio();

    const std::vector<ZEVO_Axle*>& powered = PoweredAxles();
    const float r = GetAverageWheelRadius(powered);
    const float n = GetAverageWheelRPM(powered);
    const float s = GetAverageWheelSlip(powered);

    // Turning the velocity into the vehicle's own frame makes z the forward part, so sideways
    // sliding does not count as speed. The factor 3.6 converts m/s to km/h: 20 m/s reads 72, and
    // rolling backwards reads negative.
    if (rw::Rigidbody* body = Rigid()) speed = transform().InverseTransformDirection(body->velocity()).z * 3.6f;

    // Wheel rpm carried back up through the gearing: 500 rpm with a final drive of 3.8 and a gear
    // ratio of 2 gives 3800 rpm. A fully pressed clutch or a gear input of 0 cuts the link and
    // gives 0.
    tractionWheelRPM2EngineRPM = n * differentialRatio * currentGearRatio * (1.0f - clutchInput_V) * gearInput_V;

    constexpr float kTwoPi = glm::two_pi<float>();
    // Circumference times rpm is metres per minute, and 60 / 1000 turns that into km/h. A radius
    // of 0.35 m at 500 rpm gives about 66 km/h.
    float w = r * n * kTwoPi * 60.0f / 1000.0f;
    // Small non-zero slip pulls the wheel-based figure towards the body's speed, fully from 0.1
    // on. With slip 0.05, t is 0.5, so 66 and a body speed of 60 give 63. From 0.15 the wheels
    // count as spinning or locked, and their own figure stands.
    if (s != 0.0f && std::abs(s) < 0.15f) {
        const float t = std::clamp(std::abs(s) * 10.0f, 0.0f, 1.0f);
        w += (speed - w) * t;
    }
    wheelRPM2Speed = w;

    // A zero ratio (neutral list entry, missing gears) leaves the derived speeds at 0.
    targetWheelSpeedForCurrentGear =
        currentGearRatio != 0.0f && differentialRatio != 0.0f
            ? r * kTwoPi * 60.0f / 1000.0f * (engineRPM / currentGearRatio / differentialRatio)
            : 0.0f;
    // Uses the same conversion with the engine at its limit. 7000 rpm through a top gear of 0.8
    // and a final drive of 3.5 turns the wheels at 2500 rpm, about 330 km/h on a 0.35 m radius.
    maximumSpeed = lastGearRatio != 0.0f && differentialRatio != 0.0f
                       ? r * kTwoPi * (maxEngineRPM / lastGearRatio / differentialRatio) * 60.0f / 1000.0f
                       : 0.0f;

    if (engine) producedEngineTorque = engine->producedTorqueAsNM;
    if (gearbox) producedGearboxTorque = gearbox->producedTorqueAsNM;

    // Reset before the mean, so a vehicle without an active differential reports 0. The engine and
    // gearbox torques above keep their last values when their module is missing.
    producedDifferentialTorque = 0.0f;
    const int active = ActiveDifferentials();
    if (active > 0) {
        float sum = 0.0f;
        for (const auto& ref : Differentials())
            if (ZEVO_Differential* d = ref.Get(); d && d->object().activeInHierarchy()) sum += d->producedTorqueAsNM;
        producedDifferentialTorque = sum / static_cast<float>(active);
    }
}

void ZEVO_CarController::OnPhysicsStep() {
    ReadInputs();
    // Has to come before AggregateDrivetrain, which multiplies by the clutchInput_V and
    // gearInput_V filled in here.
    ReadBack();
    AggregateDrivetrain();
}

// --- handling presets ---

void ZEVO_CarController::CheckBehavior() {
    // Each guard leaves the vehicle's own tuning in place: the vehicle opted out, there are no
    // settings, overriding is off, or no preset is selected.
    if (ineffectiveBehavior) return;
    ZEVO_Settings* settings = ZEVOSettings();
    if (!settings || !settings->overrideBehavior || !settings->SelectedBehaviorType()) return;
    // A routine still waiting is replaced, so several behaviour changes within one physics step
    // end in a single application.
    if (behaviorRoutine_) StopRoutine(behaviorRoutine_);
    behaviorRoutine_ = StartRoutine(CheckBehaviorDelayed());
}

rw::Routine ZEVO_CarController::CheckBehaviorDelayed() {
    co_await rw::WaitForPhysicsStep();
    // The handle is cleared before the work, so a later CheckBehavior does not try to stop a
    // routine that has already got past its wait.
    behaviorRoutine_ = {};
    ApplyBehavior();
}

// Writes the preset in two ways. Switches, curves and thresholds are overwritten, while strengths,
// speeds and times are clamped into the preset's range, so a vehicle's own value survives if it
// already fits. The preset is looked up again here because the selection may have changed during
// the wait.
void ZEVO_CarController::ApplyBehavior() {
    ZEVO_Settings* settings = ZEVOSettings();
    // The selection may have become none in the meantime: nothing to apply then.
    const ZEVO_Settings::BehaviorType* preset = settings ? settings->SelectedBehaviorType() : nullptr;
    if (!preset) return;

    if (rw::Rigidbody* body = Rigid()) body->angularDrag = preset->angularDrag;

    if (ZEVO_Stability* stability = Stability()) {
        stability->ABS = preset->ABS;
        stability->ESP = preset->ESP;
        stability->TCS = preset->TCS;
        stability->steeringHelper = preset->steeringHelper;
        stability->tractionHelper = preset->tractionHelper;
        stability->angularDragHelper = preset->angularDragHelper;
        // std::clamp requires its upper limit not to lie below its lower one, and the std::max
        // ensures that. A preset with minimum 0.5 and maximum 0.2 therefore pins the strength to
        // 0.5. The other clamps in this method follow the same pattern.
        stability->steerHelperStrength =
            std::clamp(stability->steerHelperStrength, preset->steeringHelperStrengthMinimum,
                       std::max(preset->steeringHelperStrengthMinimum, preset->steeringHelperStrengthMaximum));
        stability->tractionHelperStrength =
            std::clamp(stability->tractionHelperStrength, preset->tractionHelperStrengthMinimum,
                       std::max(preset->tractionHelperStrengthMinimum, preset->tractionHelperStrengthMaximum));
        stability->angularDragHelperStrength =
            std::clamp(stability->angularDragHelperStrength, preset->angularDragHelperMinimum,
                       std::max(preset->angularDragHelperMinimum, preset->angularDragHelperMaximum));
    }

    if (ZEVO_Input* input = Inputs()) {
        input->InstallPresetSteeringCurve(preset->steeringCurve);
        input->steeringLimiter = preset->limitSteering;
        input->counterSteering = preset->counterSteering;
        input->counterSteerFactor =
            std::clamp(input->counterSteerFactor, preset->counterSteeringMinimum,
                       std::max(preset->counterSteeringMinimum, preset->counterSteeringMaximum));
        input->ResetInputs();
    }

    // With fewer than two axles in the list, the axle and wheel settings below are left as
    // authored.
    if (ZEVO_Axles* manager = AxleManager(); manager && manager->Axles().size() >= 2) {
        for (const auto& ref : manager->Axles()) {
            ZEVO_Axle* axle = ref.Get();
            if (!axle) continue;
            // A floor only: an axle with a stiffer anti-roll force than the preset's minimum keeps
            // it.
            axle->antirollForce = std::max(axle->antirollForce, preset->antiRollMinimum);
            axle->steerSpeed = std::clamp(axle->steerSpeed, preset->steeringSpeedMinimum,
                                          std::max(preset->steeringSpeedMinimum, preset->steeringSpeedMaximum));
            for (ZEVO_WheelCollider* wheel : {axle->leftWheelCollider.Get(), axle->rightWheelCollider.Get()}) {
                if (!wheel) continue;
                wheel->driftMode = preset->driftMode;
                wheel->stableFrictionCurves = preset->highSpeedWheelStabilizer;
                // Front or rear is judged by the wheel's position along z relative to its parent,
                // not by its axle's place in the list. A wheel at exactly 0 gets the rear curves.
                if (wheel->transform().localPosition().z > 0.0f) {
                    wheel->SetFrictionCurvesForward(preset->forwardExtremumSlip_F, preset->forwardExtremumValue_F,
                                                    preset->forwardAsymptoteSlip_F, preset->forwardAsymptoteValue_F);
                    wheel->SetFrictionCurvesSideways(preset->sidewaysExtremumSlip_F, preset->sidewaysExtremumValue_F,
                                                     preset->sidewaysAsymptoteSlip_F, preset->sidewaysAsymptoteValue_F);
                } else {
                    wheel->SetFrictionCurvesForward(preset->forwardExtremumSlip_R, preset->forwardExtremumValue_R,
                                                    preset->forwardAsymptoteSlip_R, preset->forwardAsymptoteValue_R);
                    wheel->SetFrictionCurvesSideways(preset->sidewaysExtremumSlip_R, preset->sidewaysExtremumValue_R,
                                                     preset->sidewaysAsymptoteSlip_R, preset->sidewaysAsymptoteValue_R);
                }
            }
        }
    }

    if (ZEVO_Gearbox* gearbox = Gearbox()) {
        gearbox->shiftThreshold = preset->gearShiftingThreshold;
        gearbox->shiftingTime =
            std::clamp(gearbox->shiftingTime, preset->gearShiftingDelayMinimum,
                       std::max(preset->gearShiftingDelayMinimum, preset->gearShiftingDelayMaximum));
    }

    // Inactive differentials are set too, unlike in the ratio and torque means, so one that is
    // switched on later already has the preset's type.
    for (const auto& ref : Differentials())
        if (ZEVO_Differential* d = ref.Get()) d->differentialType = preset->differentialType;
}

// --- life cycle ---

void ZEVO_CarController::OnCreated() {
    // A body that already exists is kept. Adding a missing one first means that the base class
    // set-up runs with a body in place.
    if (!object().GetComponent<rw::Rigidbody>()) object().AddComponent<rw::Rigidbody>();
    ZEVO_MainComponent::OnCreated();
}

namespace {
// A vehicle counts as computer driven once its add-on registry holds an AI module. Such vehicles
// raise neither the spawned nor the destroyed event.
bool IsComputerDriven(ZEVO_CarController& vehicle) {
    ZEVO_OtherAddons* registry = vehicle.OtherAddonsManager();
    return registry && registry->AI();
}
}  // namespace

void ZEVO_CarController::OnEnabled() {
    if (!IsComputerDriven(*this)) ZEVO_Events::Event_OnZEVOSpawned(this);
    // An id of 0 stands for no subscription, so enabling the component twice does not register the
    // handler twice.
    if (!behaviorSubscription_) {
        // The handler keeps a Ref and checks it when called, so a call that arrives after the
        // vehicle is gone does nothing.
        rw::Ref<ZEVO_CarController> self(this);
        behaviorSubscription_ = ZEVO_Events::OnBehaviorChanged.Subscribe(this, [self] {
            if (ZEVO_CarController* v = self.Get()) v->CheckBehavior();
        });
    }
    // The preset waits for a physics step, so it is written after the ResetVehicle call below and
    // not before it.
    CheckBehavior();
    ResetVehicle();
}

void ZEVO_CarController::OnDisabled() {
    if (!IsComputerDriven(*this)) ZEVO_Events::Event_OnZEVODestroyed(this);
    ZEVO_Events::OnBehaviorChanged.Unsubscribe(behaviorSubscription_);
    // Back to 0 so that the next OnEnabled subscribes again.
    behaviorSubscription_ = 0;
}

void ZEVO_CarController::OnDestroyed() {
    // Covers a teardown in which OnDisabled did not run; if it did, the id is already 0.
    ZEVO_Events::OnBehaviorChanged.Unsubscribe(behaviorSubscription_);
    behaviorSubscription_ = 0;
}

// --- collisions ---

void ZEVO_CarController::OnContactBegin(const rw::Contact& contact) {
    // Damage and impact sound are triggered at the start of a contact only, so a long scrape is
    // dented and heard once. Particles also follow the stay and end phases, and the package event
    // is raised for begin and stay but not for end.
    ZEVO_Events::Event_OnZEVOCollision(this, contact);
    if (ZEVO_Damage* damage = Damage()) damage->OnCollision(contact);
    if (ZEVO_Particles* particles = Particles()) particles->OnCollision(contact);
    if (ZEVO_Audio* audio = Audio()) audio->OnCollision(contact);
}

void ZEVO_CarController::OnContactStay(const rw::Contact& contact) {
    ZEVO_Events::Event_OnZEVOCollision(this, contact);
    if (ZEVO_Particles* particles = Particles()) particles->OnContactStay(contact);
}

void ZEVO_CarController::OnContactEnd(const rw::Contact& contact) {
    if (ZEVO_Particles* particles = Particles()) particles->OnContactEnd(contact);
}
