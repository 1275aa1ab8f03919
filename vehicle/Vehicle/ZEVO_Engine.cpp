/*
 * Simulates the engine on two clocks. Each frame turns throttle and idle demand into fuelInput,
 * applies the rev limiter and watches for a changed top speed. Each physics step then moves the
 * engine speed, turbo pressure and temperature, computes the torque from them, brakes overspeeding
 * wheels and sends the torque out through outputEvent. wantedEngineRPMRaw is the raw target that
 * both clocks change, while engineRPM follows it smoothly. The top speed is not a limit on the
 * torque: it is converted into the final drive ratio of the differentials.
 */
#include "vehicle/Vehicle/ZEVO_Engine.hpp"

#include <cmath>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Vehicle/ZEVO_Axle.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Clutch.hpp"
#include "vehicle/Vehicle/ZEVO_Differential.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

using rw::Mathf;

namespace {
// (v − a) ÷ (b − a) clamped to 0..1; 0 when the two bounds are equal.
float Fraction(float v, float a, float b) {
    // Equal bounds would divide by zero, for example when the idle and maximum speeds are set to
    // the same value.
    if (b == a) return 0.0f;
    return Mathf::Clamp01((v - a) / (b - a));
}
// The object and all its parents are switched on. Unlike activeInHierarchy this
// already holds while a freshly built vehicle is still being activated object
// by object (the engine's creation runs before its later siblings are active).
bool ActiveInTree(const rw::SceneObject& o) {
    for (const rw::SceneObject* p = &o; p; p = p->parent())
        if (!p->activeSelf()) return false;
    return true;
}
}  // namespace

RW_REGISTER(ZEVO_Engine, t) {
    t.Field("overrideEngineRPM", &ZEVO_Engine::overrideEngineRPM);
    t.Field("engineRunning", &ZEVO_Engine::engineRunning);
    t.Field("engineStarting", &ZEVO_Engine::engineStarting);
    t.Field("engineRPM", &ZEVO_Engine::engineRPM);
    t.Field("minEngineRPM", &ZEVO_Engine::minEngineRPM);
    t.Field("maxEngineRPM", &ZEVO_Engine::maxEngineRPM);
    t.Field("engineAccelerationRate", &ZEVO_Engine::engineAccelerationRate);
    t.Field("enableDynamicAcceleration", &ZEVO_Engine::enableDynamicAcceleration);
    t.Field("baseEngineAccelerationRate", &ZEVO_Engine::baseEngineAccelerationRate);
    t.Field("engineCouplingToWheelsRate", &ZEVO_Engine::engineCouplingToWheelsRate);
    t.Field("engineDecelerationRate", &ZEVO_Engine::engineDecelerationRate);
    t.Field("wantedEngineRPMRaw", &ZEVO_Engine::wantedEngineRPMRaw);
    t.Field("engineVelocity", &ZEVO_Engine::engineVelocity);
    t.Field("NMCurve", &ZEVO_Engine::NMCurve);
    t.Field("autoCreateNMCurve", &ZEVO_Engine::autoCreateNMCurve);
    t.Field("maximumTorqueAsNM", &ZEVO_Engine::maximumTorqueAsNM);
    t.Field("peakRPM", &ZEVO_Engine::peakRPM);
    t.Field("engineRevLimiter", &ZEVO_Engine::engineRevLimiter);
    t.Field("cutFuel", &ZEVO_Engine::cutFuel);
    t.Field("revLimiterCutFrequency", &ZEVO_Engine::revLimiterCutFrequency);
    t.Field("revLimiterTimer", &ZEVO_Engine::revLimiterTimer);
    t.Field("turboCharged", &ZEVO_Engine::turboCharged);
    t.Field("turboChargePsi", &ZEVO_Engine::turboChargePsi);
    t.Field("turboChargePsi_Old", &ZEVO_Engine::turboChargePsi_Old);
    t.Field("maxTurboChargePsi", &ZEVO_Engine::maxTurboChargePsi);
    t.Field("turboChargerCoEfficient", &ZEVO_Engine::turboChargerCoEfficient);
    t.Field("turboBlowOut", &ZEVO_Engine::turboBlowOut);
    t.Field("multiplier", &ZEVO_Engine::multiplier);
    t.Field("engineFriction", &ZEVO_Engine::engineFriction);
    t.Field("engineInertia", &ZEVO_Engine::engineInertia);
    t.Field("sensitiveEngineInertia", &ZEVO_Engine::sensitiveEngineInertia);
    t.Field("engineLoad", &ZEVO_Engine::engineLoad);
    t.Field("producedTorqueAsNM", &ZEVO_Engine::producedTorqueAsNM);
    t.Field("fuelInput", &ZEVO_Engine::fuelInput);
    t.Field("idleInput", &ZEVO_Engine::idleInput);
    t.Field("simulateEngineTemperature", &ZEVO_Engine::simulateEngineTemperature);
    t.Field("engineTemperature", &ZEVO_Engine::engineTemperature);
    t.Field("optimalTemperature", &ZEVO_Engine::optimalTemperature);
    t.Field("ambientTemperature", &ZEVO_Engine::ambientTemperature);
    t.Field("enableVVT", &ZEVO_Engine::enableVVT);
    t.Field("vvtOptimalRange", &ZEVO_Engine::vvtOptimalRange);
    t.Field("vvtTorqueMultiplier", &ZEVO_Engine::vvtTorqueMultiplier);
    t.Field("enableKnockDetection", &ZEVO_Engine::enableKnockDetection);
    t.Field("knockFactor", &ZEVO_Engine::knockFactor);
    t.Field("maximumSpeed", &ZEVO_Engine::maximumSpeed);
    t.Field("maximumSpeed_Old", &ZEVO_Engine::maximumSpeed_Old);
    t.Field("outputEvent", &ZEVO_Engine::outputEvent);
    t.Field("output", &ZEVO_Engine::output);
    t.Field("turboBlowOffMinPsi", &ZEVO_Engine::turboBlowOffMinPsi);
    t.Field("throttleLiftThreshold", &ZEVO_Engine::throttleLiftThreshold);
    t.Field("lastFuelInput", &ZEVO_Engine::lastFuelInput);
    t.Method("StartEngine", &ZEVO_Engine::StartEngine);
    t.Method("StopEngine", &ZEVO_Engine::StopEngine);
    t.Method("OverrideRPM", &ZEVO_Engine::OverrideRPM);
    t.Method("DisableOverride", &ZEVO_Engine::DisableOverride);
    t.Method("SetTorqueMultiplier", &ZEVO_Engine::SetTorqueMultiplier);
    t.Method("Multiply", &ZEVO_Engine::Multiply);
    t.Method("UpdateMaximumSpeed", &ZEVO_Engine::UpdateMaximumSpeed);
    t.Method("Reload", &ZEVO_Engine::Reload);
}

// Default curve for an engine that does not build its own; OnStarted replaces it when
// autoCreateNMCurve is set. The values are fractions of maximumTorqueAsNM.
ZEVO_Engine::ZEVO_Engine() {
    NMCurve.AddKey(750.0f, 0.6f);
    NMCurve.AddKey(4000.0f, 1.0f);
    NMCurve.AddKey(7000.0f, 0.85f);
}
ZEVO_Engine::~ZEVO_Engine() = default;

// ---------------------------------------------------------------------------
// Life cycle

void ZEVO_Engine::OnCreated() {
    ZEVO_Component::OnCreated();
    maximumSpeed_Old = maximumSpeed;
    UpdateMaximumSpeed();
}

void ZEVO_Engine::OnStarted() {
    ZEVO_Component::OnStarted();
    // RPM rewrites engineAccelerationRate from this base in every step. Scaling the rate itself
    // instead would compound the factor from step to step.
    if (enableDynamicAcceleration) baseEngineAccelerationRate = engineAccelerationRate;
    if (autoCreateNMCurve) CheckAndCreateNMCurve();
}

void ZEVO_Engine::OnFrame() {
    Inputs(rw::Time::deltaTime());
    // Catches a top speed changed from outside by comparing it with the value of the previous
    // frame, so the hierarchy search behind it runs only on a change.
    if (maximumSpeed != maximumSpeed_Old) UpdateMaximumSpeed();
    maximumSpeed_Old = maximumSpeed;
}

// The order matters: RPM sets the engine speed, load and knock factor that the later stages read,
// and the turbo pressure and temperature must be current before the torque is computed. Output
// comes last so that listeners get the torque of this step.
void ZEVO_Engine::OnPhysicsStep() {
    const float dt = rw::Time::deltaTime();
    RPM(dt);
    TurboCharger(dt);
    EngineTemperature(dt);
    GenerateKW();
    NegativeFeedback();
    Output();
}

// Brings the engine back to a steady state without switching it on or off: a running engine
// restarts at idle speed, a stopped one at zero. The smoothing velocity is cleared too, otherwise
// the speed would drift away from the new value.
void ZEVO_Engine::Reload() {
    engineStarting = false;
    engineRPM = wantedEngineRPMRaw = engineRunning ? minEngineRPM : 0.0f;
    engineVelocity = 0.0f;
    multiplier = 1.0f;
    fuelInput = idleInput = producedTorqueAsNM = revLimiterTimer = 0.0f;
    cutFuel = false;
    if (turboCharged) {
        turboChargePsi = turboChargePsi_Old = 0.0f;
        turboBlowOut = false;
    }
    if (simulateEngineTemperature) engineTemperature = ambientTemperature + 20.0f;
    engineLoad = knockFactor = 0.0f;
    sensitiveEngineInertia = engineInertia;
}

// ---------------------------------------------------------------------------
// Requests

void ZEVO_Engine::StartEngine() {
    // A request during the one-second start delay is ignored as well, so two start routines never
    // overlap through this call.
    if (engineRunning || engineStarting) return;
    StartRoutine(StartEngineDelayed());
}

rw::Routine ZEVO_Engine::StartEngineDelayed() {
    engineRunning = false;
    engineStarting = true;
    co_await rw::WaitForSeconds(1.0f);
    engineRunning = true;
    engineStarting = false;
}

// The speed does not drop at once; RPM lets the target fall by 5000 rpm per second, while
// GenerateKW gives zero torque from the next step on.
void ZEVO_Engine::StopEngine() { engineRunning = false; }

// Sets the target together with the speed, so that the engine carries on from this value when the
// override ends. While it lasts, Inputs and RPM return early: fuel, load and knock keep their last
// values, and the torque is still computed from the held speed.
void ZEVO_Engine::OverrideRPM(float targetRPM) {
    engineRPM = wantedEngineRPMRaw = targetRPM;
    overrideEngineRPM = true;
}

void ZEVO_Engine::DisableOverride() { overrideEngineRPM = false; }
// Replaces the factor, whereas Multiply stacks on what other callers have set. GenerateKW resets
// it to 1 after use, so a lasting effect has to be requested again for each physics step.
void ZEVO_Engine::SetTorqueMultiplier(float value) { multiplier = value; }
void ZEVO_Engine::Multiply(float value) { multiplier *= value; }

void ZEVO_Engine::Output() {
    output.NM = producedTorqueAsNM;
    outputEvent.Invoke(output);
}

// ---------------------------------------------------------------------------
// Torque curve and top speed

rw::AnimationCurve ZEVO_Engine::BuildNMCurve(float minRPM, float peak, float maxRPM) {
    rw::AnimationCurve c;
    c.AddKey(minRPM, 0.7f);
    c.AddKey(peak, 1.0f);
    c.AddKey(maxRPM, 0.85f);
    return c;
}

// Overwrites the present NMCurve, including one set by hand, unless automatic creation is off.
void ZEVO_Engine::CheckAndCreateNMCurve() {
    if (!autoCreateNMCurve) return;
    NMCurve = BuildNMCurve(minEngineRPM, peakRPM, maxEngineRPM);
}

// Finds the final drive at which the last gear reaches maximumSpeed at maxEngineRPM, and writes it
// to the active differentials that have an axle. It searches the hierarchy instead of using the
// registered modules, because it already runs from OnCreated.
void ZEVO_Engine::UpdateMaximumSpeed() {
    if (!objectPtr()) return;
    auto* root = GetComponentInParent<ZEVO_CarController>(true);
    if (!root) return;
    auto* gearbox = root->GetComponentInChildren<ZEVO_Gearbox>(true);
    // The last gear is read with back() below, which needs at least one ratio.
    if (!gearbox || gearbox->gearRatios.empty()) return;

    float sum = 0.0f;
    int count = 0;
    std::vector<ZEVO_Differential*> used;
    for (auto* d : root->GetComponentsInChildren<ZEVO_Differential>(true)) {
        if (!ActiveInTree(d->object()) || !d->connectedAxle) continue;
        sum += 2.0f * Mathf::PI * root->GetAverageWheelRadius(d->connectedAxle.Get());
        ++count;
        used.push_back(d);
    }
    if (count == 0) return;

    const float topRatio = gearbox->gearRatios.back();
    if (topRatio > 0.0f && maximumSpeed > 0.0f) {
        // Wheel circumference times wheel turns per minute gives metres per minute, and 60 / 1000
        // makes that km/h. With a radius of 0.35 m, 7000 rpm and a top ratio of 0.8, the wheels
        // would do about 1155 km/h without a final drive; a top speed of 240 then needs a ratio of
        // about 4.81.
        const float ratio =
            (sum / static_cast<float>(count)) * (maxEngineRPM / topRatio) * 60.0f / 1000.0f / maximumSpeed;
        for (auto* d : used)
            if (ActiveInTree(d->object())) d->finalDriveRatio = ratio;
    }
    // The top-speed upgrade takes maximumSpeed as its default here once it exists.
}

// The reverse of UpdateMaximumSpeed: derives the top speed from the final drive now in use. About
// 1155 km/h without a final drive and a ratio of 3.73 give roughly 310 km/h.
void ZEVO_Engine::RetrieveMaximumSpeed() {
    auto* root = CarController();
    if (!root) return;
    auto* gearbox = root->Gearbox();
    if (!gearbox || gearbox->gearRatios.empty() || gearbox->gearRatios.back() <= 0.0f) return;
    float circSum = 0.0f;
    int wheels = 0;
    for (const auto& ref : root->Differentials()) {
        ZEVO_Differential* d = ref.Get();
        if (!d || !d->object().activeInHierarchy() || !d->connectedAxle) continue;
        circSum += 2.0f * Mathf::PI * root->GetAverageWheelRadius(d->connectedAxle.Get());
        ++wheels;
    }
    if (wheels == 0) return;
    // The mean over the active differentials (there is at least one).
    const float fd = root->GetFinalDriveRatio();
    if (fd <= 0.0f) return;
    // The old value is set as well, so OnFrame sees no change and does not write the ratio back to
    // the differentials.
    maximumSpeed = maximumSpeed_Old =
        (circSum / static_cast<float>(wheels)) * (maxEngineRPM / gearbox->gearRatios.back() / fd) * 60.0f / 1000.0f;
}

// ---------------------------------------------------------------------------
// Input stage (every frame)

float ZEVO_Engine::IdleInput(float rpm, float wantedRaw, float minRPM) {
    // The real speed decides whether idle help is given at all, and the raw target decides how
    // much. With a minimum of 750 rpm the help ends above 825 rpm; below that, a target of 675 or
    // less gives 1, 750 gives 0.5 and 825 gives 0.
    if (rpm > 1.1f * minRPM) return 0.0f;
    return 1.0f - Fraction(wantedRaw, 0.9f * minRPM, 1.1f * minRPM);
}

bool ZEVO_Engine::RevLimiterCutPhase(float timer, float frequency) {
    // A zero or negative frequency means no cutting, and also keeps the division below valid.
    if (frequency <= 0.0f) return false;
    const float period = 1.0f / frequency;
    // Fuel is cut in the first 30 % of each period. At 10 cuts per second that is 0.03 s without
    // fuel, then 0.07 s with it.
    return std::fmod(timer, period) < 0.3f * period;
}

// The limiter runs after the fuel is summed because it may take it away again, and the check for a
// stopped engine comes last because the idle help would otherwise ask for fuel at low speed.
void ZEVO_Engine::Inputs(float dt) {
    if (overrideEngineRPM) return;
    idleInput = IdleInput(engineRPM, wantedEngineRPMRaw, minEngineRPM);
    auto* root = CarController();
    const float throttle = root ? root->throttleInput_P : 0.0f;
    fuelInput = Mathf::Clamp01(throttle + idleInput);
    RevLimiter(dt);
    if (!engineRunning) fuelInput = idleInput = 0.0f;
}

void ZEVO_Engine::RevLimiter(float dt) {
    // The limiter works from 100 rpm below the maximum. Resetting the timer outside that range
    // makes every new engagement begin with a cut.
    if (!engineRevLimiter || engineRPM < maxEngineRPM - 100.0f) {
        cutFuel = false;
        revLimiterTimer = 0.0f;
        return;
    }
    revLimiterTimer += dt;
    if (RevLimiterCutPhase(revLimiterTimer, revLimiterCutFrequency)) {
        // Must come before fuelInput is cleared, since it tests the driver's demand. Under at
        // least half fuel the target is also pulled down by 20000 rpm per second, or 400 rpm in a
        // 0.02 s frame.
        if (fuelInput >= 0.5f) wantedEngineRPMRaw -= 20000.0f * dt;
        fuelInput = 0.0f;
        cutFuel = true;
    } else {
        cutFuel = false;
    }
}

// ---------------------------------------------------------------------------
// Engine speed (every physics step)

void ZEVO_Engine::RPM(float dt) {
    if (overrideEngineRPM) return;
    auto* root = CarController();
    ZEVO_Clutch* clutch = root ? root->Clutch() : nullptr;
    const float throttle = root ? root->throttleInput_P : 0.0f;
    const float minR = minEngineRPM, maxR = maxEngineRPM;
    // Position between idle and maximum speed, 0..1; the inertia, the friction and the coasting
    // loss below all use it.
    const float s = Fraction(engineRPM, minR, maxR);

    // Dynamic inertia and load.
    const float t = 0.7f * s + 0.3f * Mathf::Clamp01(engineLoad);
    // Uses the load of the previous step, as engineLoad is updated only afterwards. Inertia falls
    // by up to a quarter with speed and load: at half range and full load t is 0.65, which leaves
    // about 84 % of engineInertia.
    sensitiveEngineInertia = Mathf::Lerp(engineInertia, 0.75f * engineInertia, Mathf::Clamp01(t));
    // An engaging clutch adds up to 0.3 of load; an input of 0.2 adds 0.24, and from 0.5 upwards
    // it adds nothing.
    const float clutchTerm = clutch && clutch->clutchInput < 0.5f ? 0.3f * (1.0f - clutch->clutchInput) : 0.0f;
    engineLoad = Mathf::Clamp01(throttle + clutchTerm);
    if (enableDynamicAcceleration)
        engineAccelerationRate = Mathf::Lerp(1.2f, 0.7f, engineLoad) * baseEngineAccelerationRate;

    // Knock.
    if (!enableKnockDetection) {
        knockFactor = 0.0f;
    } else {
        // Knock comes from high load at low speed. With a maximum of 7000 rpm it is strongest up
        // to 2100 rpm, fades out by 4200 and reaches 0.8 at full load.
        float k = Mathf::Clamp01((1.0f - Fraction(engineRPM, 0.3f * maxR, 0.6f * maxR)) * engineLoad * 0.8f);
        // Overheating adds to it at any engine speed: 30 degrees above the optimum adds 20 / 40 =
        // 0.5.
        if (simulateEngineTemperature && engineTemperature > optimalTemperature + 10.0f)
            k = Mathf::Clamp01(k + (engineTemperature - optimalTemperature - 10.0f) / 40.0f);
        knockFactor = k;
    }

    // Friction.
    float h = 1.0f;
    // Factor for oil drag by temperature: 1.5 at ambient, falling to 1 at the optimum, level for
    // the next 20 degrees, then rising towards 1.3 at 150.
    if (simulateEngineTemperature) {
        if (engineTemperature < optimalTemperature)
            h = Mathf::Lerp(1.5f, 1.0f, Fraction(engineTemperature, ambientTemperature, optimalTemperature));
        else if (engineTemperature > optimalTemperature + 20.0f)
            h = Mathf::Lerp(1.0f, 1.3f, Fraction(engineTemperature, optimalTemperature + 20.0f, 150.0f));
    }
    const float f = (engineFriction + 0.3f * s) * h;

    // Target.
    if (!engineRunning) {
        // With the engine off, neither fuel nor the wheels act on the target; it runs down at a
        // fixed rate until the clamp below stops it at zero.
        wantedEngineRPMRaw -= 5000.0f * dt;
    } else if (clutch && clutch->clutchInput >= 0.9f) {
        // A clutch input of 0.9 or more frees the engine from the wheels, so it revs up and falls
        // back several times faster than under load. At full fuel and a rate of 1 the target gains
        // 8500 rpm per second here, against 1000 in the coupled case.
        wantedEngineRPMRaw += dt * (engineAccelerationRate * 8.5f * fuelInput * 1000.0f);
        wantedEngineRPMRaw -= dt * (f * engineDecelerationRate * 7.2f * 1000.0f);
        if (fuelInput <= 0.1f) wantedEngineRPMRaw -= dt * 200.0f * s;
    } else {
        wantedEngineRPMRaw += dt * (fuelInput * engineAccelerationRate * 1000.0f);
        wantedEngineRPMRaw -= dt * (f * engineDecelerationRate * 1000.0f);
        // Runs after fuel and friction so that the wheels correct the target of this step. A
        // vehicle without a clutch takes this branch too.
        CheckEngineRPMForWheelFeedback(dt);
    }

    // Keeps the target from running far past the limit, which would delay the drop once fuel is
    // cut. The extra 100 rpm lets the speed reach the maximum and hold the limiter on.
    wantedEngineRPMRaw = Mathf::Clamp(wantedEngineRPMRaw, 0.0f, maxEngineRPM + 100.0f);
    // engineVelocity is the smoothing state kept between steps. A larger inertia means a longer
    // smoothing time and a lazier engine.
    engineRPM = Mathf::SmoothDamp(engineRPM, wantedEngineRPMRaw, engineVelocity, 0.35f * sensitiveEngineInertia, dt);
}

// Pulls the target towards the speed the wheels would force on the engine through the gear and
// final drive. Wheels at 500 rpm, a gear of 2 and a final drive of 3.73 ask for 3730 rpm.
void ZEVO_Engine::CheckEngineRPMForWheelFeedback(float dt) {
    auto* root = CarController();
    if (!root) return;
    ZEVO_Clutch* clutch = root->Clutch();
    if (clutch && clutch->clutchInput >= 0.95f) return;

    const std::vector<ZEVO_Axle*>& powered = root->PoweredAxles();
    float sum = 0.0f;
    int n = 0;
    for (ZEVO_Axle* axle : powered) {
        for (ZEVO_WheelCollider* w : {axle->leftWheelCollider.Get(), axle->rightWheelCollider.Get()}) {
            if (!w) continue;
            if (rw::WheelCollider* wc = w->WheelCollider()) {
                sum += wc->rpm();
                ++n;
            }
        }
    }
    // The mean covers only wheels that were found, and zero of them gives zero, which ends the
    // method below without any pull.
    const float wheelRPM = n > 0 ? sum / static_cast<float>(n) : 0.0f;

    float g = 1.0f;
    if (ZEVO_Gearbox* gb = root->Gearbox(); gb && !gb->gearRatios.empty()) g = gb->GearRatio(gb->currentGear);
    const float d = root->GetFinalDriveRatio();  // 1 without an active differential
    const float e = wheelRPM * g * d;
    // Standing wheels must not drag the engine down to zero, so it keeps its own target; a NaN
    // would otherwise stay in the target for good.
    if (e == 0.0f || std::isnan(e)) return;

    const float slip = root->GetAverageWheelSlip(powered);
    // Wheelspin under throttle loosens the coupling. A slip of 0.5 at full throttle gives q = 0.5,
    // which lowers the factor from 2.7 to 1.85.
    const float q = Mathf::Clamp01(2.0f * (slip * root->throttleInput_V) * (slip * root->throttleInput_V));
    const float clutchIn = clutch ? clutch->clutchInput : 0.0f;
    // Limited to 1, so a long step lands on the wheel speed at most and cannot overshoot it.
    const float r = Mathf::Clamp01(dt * (1.0f - clutchIn) * engineCouplingToWheelsRate * Mathf::Lerp(2.7f, 1.0f, q));
    wantedEngineRPMRaw += (std::fabs(e) - wantedEngineRPMRaw) * r;
}

// ---------------------------------------------------------------------------
// Turbo, temperature, torque

void ZEVO_Engine::TurboCharger(float dt) {
    if (!engineRunning || !turboCharged) {
        turboBlowOut = false;
        // Keeps following the fuel while the turbo is idle, so that switching it back on is not
        // mistaken for a throttle lift.
        lastFuelInput = fuelInput;
        turboChargePsi = Mathf::MoveTowards(turboChargePsi, 0.0f, 10.0f * dt);
        return;
    }
    const float minR = minEngineRPM, maxR = maxEngineRPM;
    // Pressure builds slowly at first and then faster. With 750 and 7000 rpm the range is 1125 to
    // 5600; its middle gives 0.5 to the power 1.5, about 35 % of the maximum at full fuel.
    const float target = std::pow(Fraction(engineRPM, 1.5f * minR, 0.8f * maxR), 1.5f) * maxTurboChargePsi * fuelInput;
    turboChargePsi = Mathf::MoveTowards(turboChargePsi, target, dt * (10.0f + 10.0f * Mathf::Clamp01(fuelInput)));
    // True only in the step where the fuel falls below the threshold while there is still
    // pressure. A limiter cut can trigger it too, as it sets the fuel to zero. lastFuelInput has
    // to be updated after this test.
    turboBlowOut = lastFuelInput >= throttleLiftThreshold && fuelInput < throttleLiftThreshold &&
                   turboChargePsi > turboBlowOffMinPsi;
    lastFuelInput = fuelInput;
}

void ZEVO_Engine::EngineTemperature(float dt) {
    if (!simulateEngineTemperature) return;
    // At an ambient of 20 a running engine settles between 85 without load and 115 at full load.
    // It warms by 2 degrees per second and cools by 5 when off.
    const float target = engineRunning ? ambientTemperature + 65.0f + 30.0f * engineLoad : ambientTemperature;
    const float rate = engineRunning ? 2.0f : 5.0f;
    engineTemperature = Mathf::MoveTowards(engineTemperature, target, rate * dt);
    engineTemperature = Mathf::Clamp(engineTemperature, ambientTemperature, 150.0f);
}

void ZEVO_Engine::GenerateKW() {
    if (!engineRunning) {
        producedTorqueAsNM = 0.0f;
        return;
    }
    float a = 1.0f;
    if (simulateEngineTemperature) {
        // A cold engine gives 85 % of its torque, rising to full at the optimum; from 15 degrees
        // above the optimum it fades towards 70 % at 150.
        if (engineTemperature < optimalTemperature)
            a = Mathf::Lerp(0.85f, 1.0f, Fraction(engineTemperature, ambientTemperature, optimalTemperature));
        else if (engineTemperature > optimalTemperature + 15.0f)
            a = Mathf::Lerp(1.0f, 0.7f, Fraction(engineTemperature, optimalTemperature + 15.0f, 150.0f));
    }
    const float v =
        enableVVT && vvtOptimalRange.x <= engineRPM && engineRPM <= vvtOptimalRange.y ? vvtTorqueMultiplier : 1.0f;
    // The boost grows with the share of pressure reached: half pressure and a coefficient of 1.5
    // give a factor of 1.25. The zero test protects the division.
    const float b = turboCharged && turboChargePsi > 0.0f && maxTurboChargePsi != 0.0f
                        ? 1.0f + (turboChargePsi / maxTurboChargePsi) * (turboChargerCoEfficient - 1.0f)
                        : 1.0f;
    const float tau = NMCurve.Evaluate(engineRPM) * maximumTorqueAsNM * fuelInput * a * v *
                      (1.0f - 0.3f * knockFactor) * b * multiplier;
    // The outside factor counts for one step only and is cleared once it has been used.
    multiplier = 1.0f;
    // Stacked bonuses stop at 1.8 times the rated torque, so 300 N·m never yields more than 540; a
    // negative multiplier is held to the same size.
    producedTorqueAsNM = Mathf::Clamp(tau, -1.8f * maximumTorqueAsNM, 1.8f * maximumTorqueAsNM);
}

// ---------------------------------------------------------------------------
// Over-speed feedback to the wheels

void ZEVO_Engine::NegativeFeedback() {
    auto* root = CarController();
    if (!root) return;
    ZEVO_Gearbox* gearbox = root->Gearbox();
    ZEVO_Clutch* clutch = root->Clutch();
    if (!gearbox || !clutch || root->Differentials().empty()) return;
    if (clutch->clutchInput >= 0.9f || gearbox->gearInput <= 0.0f) return;
    const float target = root->targetWheelSpeedForCurrentGear;
    // The target divides the excess speed in the next method, so zero must not get through.
    if (target == 0.0f) return;
    for (ZEVO_Axle* axle : root->PoweredAxles()) {
        ApplyNegativeFeedbackToWheel(axle->leftWheelCollider.Get(), target);
        ApplyNegativeFeedbackToWheel(axle->rightWheelCollider.Get(), target);
    }
}

void ZEVO_Engine::ApplyNegativeFeedbackToWheel(ZEVO_WheelCollider* wheel, float target) {
    if (!wheel) return;
    const float s = std::fabs(wheel->wheelRPM2Speed);
    if (target >= s) return;
    // Excess as a share of the target. The first 10 % is tolerated and full strength comes at 80
    // %: for a target of 100, a wheel at 145 is 0.45 over, which is (0.45 - 0.1) / 0.7 = 0.5
    // before smoothing. Results under 0.05 are dropped.
    const float o = (s - target) / target;
    if (o <= 0.1f) return;
    const float i = Mathf::SmoothStep01(Mathf::Clamp01((o - 0.1f) / 0.7f));
    if (i >= 0.05f) wheel->AddNegativeFeedback(i);
}

void ZEVO_Engine::RegisterInto(ZEVO_CarController& root) { root.Engine(this); }
