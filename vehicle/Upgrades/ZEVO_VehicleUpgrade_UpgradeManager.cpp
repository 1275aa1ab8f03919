/*
 * Raises a vehicle's torque, braking, handling and top speed by level and can put them back. The
 * manager finds or creates one stat component for each, gives it a level from the loadout or an
 * upgrade call, and has it recompute. A stat component captures the vehicle's own value as its
 * base once, then derives each result from that base, so repeated updates do not compound. The
 * upgrade calls that save finish with RefreshAndSave; the WithoutSave setters and Restore do not
 * call it.
 */
#include "vehicle/Upgrades/ZEVO_VehicleUpgrade_UpgradeManager.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "vehicle/Customization/ZEVO_CustomizationLoadout.hpp"
#include "vehicle/Customization/ZEVO_Customizer.hpp"
#include "vehicle/Vehicle/ZEVO_Axle.hpp"
#include "vehicle/Vehicle/ZEVO_Axles.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Engine.hpp"
#include "vehicle/Vehicle/ZEVO_Stability.hpp"

RW_REGISTER(ZEVO_VehicleUpgrade_Engine, t) {
    t.Field("engineLevel", &ZEVO_VehicleUpgrade_Engine::engineLevel);
    // The base is a registered field, so a positive value set beforehand is kept; zero or less
    // means it has yet to be captured from the engine. The base fields of the other three stats
    // work the same way.
    t.Field("defEngine", &ZEVO_VehicleUpgrade_Engine::defEngine);
    t.Field("efficiency", &ZEVO_VehicleUpgrade_Engine::efficiency);
}
RW_REGISTER(ZEVO_VehicleUpgrade_Brake, t) {
    t.Field("brakeLevel", &ZEVO_VehicleUpgrade_Brake::brakeLevel);
    t.Field("defBrake", &ZEVO_VehicleUpgrade_Brake::defBrake);
    t.Field("efficiency", &ZEVO_VehicleUpgrade_Brake::efficiency);
}
RW_REGISTER(ZEVO_VehicleUpgrade_Handling, t) {
    t.Field("handlingLevel", &ZEVO_VehicleUpgrade_Handling::handlingLevel);
    t.Field("defHandling", &ZEVO_VehicleUpgrade_Handling::defHandling);
    t.Field("efficiency", &ZEVO_VehicleUpgrade_Handling::efficiency);
}
RW_REGISTER(ZEVO_VehicleUpgrade_Speed, t) {
    t.Field("speedLevel", &ZEVO_VehicleUpgrade_Speed::speedLevel);
    t.Field("defMaxSpeed", &ZEVO_VehicleUpgrade_Speed::defMaxSpeed);
    t.Field("efficiency", &ZEVO_VehicleUpgrade_Speed::efficiency);
}
RW_REGISTER(ZEVO_VehicleUpgrade_UpgradeManager, t) {
    t.Field("engine", &ZEVO_VehicleUpgrade_UpgradeManager::engine);
    t.Field("brake", &ZEVO_VehicleUpgrade_UpgradeManager::brake);
    t.Field("handling", &ZEVO_VehicleUpgrade_UpgradeManager::handling);
    t.Field("speed", &ZEVO_VehicleUpgrade_UpgradeManager::speed);
    // The four saving upgrades and Restore are registered by name; the WithoutSave setters are
    // not.
    t.Method("UpgradeEngine", &ZEVO_VehicleUpgrade_UpgradeManager::UpgradeEngine);
    t.Method("UpgradeHandling", &ZEVO_VehicleUpgrade_UpgradeManager::UpgradeHandling);
    t.Method("UpgradeBrake", &ZEVO_VehicleUpgrade_UpgradeManager::UpgradeBrake);
    t.Method("UpgradeSpeed", &ZEVO_VehicleUpgrade_UpgradeManager::UpgradeSpeed);
    t.Method("Restore", &ZEVO_VehicleUpgrade_UpgradeManager::Restore);
}

namespace {

// base + (base × efficiency − base) × clamp(level / 5, 0, 1)
float Levelled(float base, float efficiency, int level) {
    // The float division matters: integer division would give 0 for levels 1 to 4. The clamp keeps
    // level 7 at the level 5 result and a negative level at the base.
    const float f = std::clamp(static_cast<float>(level) / 5.0f, 0.0f, 1.0f);
    // With base 400, efficiency 1.25 and level 2, f is 0.4 and the result is 400 + (500 - 400) ×
    // 0.4 = 440; level 5 gives the full 500. An efficiency of 1 changes nothing.
    return base + (base * efficiency - base) * f;
}

const char* kEngineMissing =
    "Engine couldn't found in the vehicle. ZEVO_VehicleUpgrade_Engine needs it to upgrade the engine level";
const char* kAxlesMissing =
    "Axles couldn't found in your vehicle. ZEVO_VehicleUpgrade_Brake needs it to upgrade the brake level.";
const char* kStabilityMissing =
    "Stability component couldn't found in the vehicle. ZEVO_VehicleUpgrade_Handling needs it to upgrade handling.";
const char* kSpeedEngineMissing =
    "Engine couldn't found in the vehicle. ZEVO_VehicleUpgrade_Speed needs it to upgrade the speed level";

// Null covers both a missing car controller and a car without an engine, so callers need one
// check.
ZEVO_Engine* EngineOf(ZEVO_Component& c) {
    ZEVO_CarController* car = c.CarController();
    return car ? car->Engine() : nullptr;
}

ZEVO_Stability* StabilityOf(ZEVO_Component& c) {
    ZEVO_CarController* car = c.CarController();
    return car ? car->Stability() : nullptr;
}

// The axles to brake; none (empty) without an axle manager.
std::vector<ZEVO_Axle*> AxlesOf(ZEVO_Component& c) {
    std::vector<ZEVO_Axle*> out;
    ZEVO_CarController* car = c.CarController();
    ZEVO_Axles* axles = car ? car->AxleManager() : nullptr;
    if (!axles) return out;
    // Empty references are skipped, so callers can use the returned pointers without checking
    // them.
    for (auto& a : axles->Axles())
        if (a) out.push_back(a.Get());
    return out;
}

// The brake torque the base is captured from: the front axle, or the first axle on a car with fewer than two.
float BaseBrakeTorque(ZEVO_Component& c, const std::vector<ZEVO_Axle*>& axles) {
    ZEVO_CarController* car = c.CarController();
    ZEVO_Axle* front = car ? car->FrontAxle() : nullptr;
    // The fallback needs a non-empty list, because front() on an empty vector is undefined. Both
    // callers return early when there are no axles.
    return front ? front->maxBrakeTorque : axles.front()->maxBrakeTorque;
}

// Finds a stat component in three steps: the cached reference, then a search of the owner and its
// children, then a new child object carrying the component. Even a plain read through the manager,
// such as EngineLevel, can therefore add an object to the scene.
template <class T>
T* StatComponent(rw::Ref<T>& cache, rw::SceneObject& owner, const char* childName) {
    if (cache) return cache.Get();
    if (T* found = owner.GetComponentInChildren<T>(true)) {
        cache = rw::Ref<T>(found);
        return found;
    }
    rw::SceneObject* child = rw::SceneObject::Create(childName, &owner.transform());
    // The child is placed at its parent's origin with no rotation, so it follows the vehicle
    // without an offset.
    child->transform().SetLocalPosition(glm::vec3(0.0f));
    child->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    cache = rw::Ref<T>(child->AddComponent<T>());
    return cache.Get();
}

}  // namespace

// --- engine ---

void ZEVO_VehicleUpgrade_Engine::Initialize() { UpdateStats(); }

void ZEVO_VehicleUpgrade_Engine::UpdateStats() {
    ZEVO_Engine* e = EngineOf(*this);
    if (!e) {
        rw::Log::Error(kEngineMissing);
        SetEnabled(false);
        return;
    }
    // Capture must come before the write below. Once the torque has been raised, reading it as the
    // base would stack one upgrade on another.
    if (defEngine <= 0.0f) defEngine = e->maximumTorqueAsNM;
    e->maximumTorqueAsNM = Levelled(defEngine, efficiency, engineLevel);
}

// Without an engine the level still drops to 0, but no error is logged and the component stays
// enabled, unlike in UpdateStats. The capture covers a Restore that comes before the first update.
void ZEVO_VehicleUpgrade_Engine::Restore() {
    engineLevel = 0;
    ZEVO_Engine* e = EngineOf(*this);
    if (!e) return;
    if (defEngine <= 0.0f) defEngine = e->maximumTorqueAsNM;
    e->maximumTorqueAsNM = defEngine;
}

// Catches an engine that disappears between updates, and disables the component along with the
// error.
void ZEVO_VehicleUpgrade_Engine::OnFrame() {
    if (EngineOf(*this)) return;
    rw::Log::Error(kEngineMissing);
    SetEnabled(false);
}

// --- brake ---

void ZEVO_VehicleUpgrade_Brake::Initialize() { UpdateStats(); }

void ZEVO_VehicleUpgrade_Brake::UpdateStats() {
    const std::vector<ZEVO_Axle*> axles = AxlesOf(*this);
    if (axles.empty()) {
        rw::Log::Error(kAxlesMissing);
        SetEnabled(false);
        return;
    }
    // Read before the loop, which overwrites the front axle's torque. Reading it inside the loop
    // would compare the later axles with an already upgraded front.
    const float frontOwn = BaseBrakeTorque(*this, axles);
    if (defBrake <= 0.0f) defBrake = frontOwn;
    for (ZEVO_Axle* a : axles) a->maxBrakeTorque = Levelled(AxleBase(a, frontOwn), efficiency, brakeLevel);
}

// Returns the axle's stored base, or works it out on first sight and remembers it. Later calls
// ignore frontOwn for a known axle, so its base stays fixed while its current torque changes with
// the level.
float ZEVO_VehicleUpgrade_Brake::AxleBase(ZEVO_Axle* axle, float frontOwn) {
    for (auto& [a, base] : axleBases_)
        if (a.Get() == axle) return base;
    // Keeps the car's brake balance when defBrake differs from the front torque: with defBrake
    // 3000, a front of 2000 and a rear of 1000, the rear base is 3000 × 0.5 = 1500. A front torque
    // of zero would divide by zero, so defBrake is used directly.
    const float base = frontOwn > 0.0f ? defBrake * (axle->maxBrakeTorque / frontOwn) : defBrake;
    axleBases_.emplace_back(rw::Ref<ZEVO_Axle>(axle), base);
    return base;
}

void ZEVO_VehicleUpgrade_Brake::Restore() {
    brakeLevel = 0;
    const std::vector<ZEVO_Axle*> axles = AxlesOf(*this);
    if (axles.empty()) return;
    const float frontOwn = BaseBrakeTorque(*this, axles);
    if (defBrake <= 0.0f) defBrake = frontOwn;
    // Writes the per-axle base, not defBrake, so the front and rear get back their different
    // torques.
    for (ZEVO_Axle* a : axles) a->maxBrakeTorque = AxleBase(a, frontOwn);
}

// --- handling ---

void ZEVO_VehicleUpgrade_Handling::Initialize() { UpdateStats(); }

void ZEVO_VehicleUpgrade_Handling::UpdateStats() {
    ZEVO_Stability* s = StabilityOf(*this);
    if (!s) {
        rw::Log::Error(kStabilityMissing);
        SetEnabled(false);
        return;
    }
    if (defHandling <= 0.0f) defHandling = s->tractionHelperStrength;
    s->tractionHelperStrength = Levelled(defHandling, efficiency, handlingLevel);
    // The steering helper takes the traction helper's value, here and in Restore, so one base and
    // one level drive both.
    s->steerHelperStrength = s->tractionHelperStrength;
}

void ZEVO_VehicleUpgrade_Handling::Restore() {
    handlingLevel = 0;
    ZEVO_Stability* s = StabilityOf(*this);
    if (!s) return;
    if (defHandling <= 0.0f) defHandling = s->tractionHelperStrength;
    s->tractionHelperStrength = defHandling;
    s->steerHelperStrength = s->tractionHelperStrength;
}

void ZEVO_VehicleUpgrade_Handling::OnFrame() {
    if (StabilityOf(*this)) return;
    rw::Log::Error(kStabilityMissing);
    SetEnabled(false);
}

// --- speed ---

void ZEVO_VehicleUpgrade_Speed::Initialize() { UpdateStats(); }

// Works on the same engine as the torque upgrade but on a different member, so the two can run in
// either order.
void ZEVO_VehicleUpgrade_Speed::UpdateStats() {
    ZEVO_Engine* e = EngineOf(*this);
    if (!e) {
        rw::Log::Error(kSpeedEngineMissing);
        SetEnabled(false);
        return;
    }
    if (defMaxSpeed <= 0.0f) defMaxSpeed = e->maximumSpeed;
    e->maximumSpeed = Levelled(defMaxSpeed, efficiency, speedLevel);
    // Called after the new limit is stored, so the engine works from the new value; Restore keeps
    // the same order.
    e->UpdateMaximumSpeed();
}

void ZEVO_VehicleUpgrade_Speed::Restore() {
    speedLevel = 0;
    ZEVO_Engine* e = EngineOf(*this);
    if (!e) return;
    if (defMaxSpeed <= 0.0f) defMaxSpeed = e->maximumSpeed;
    e->maximumSpeed = defMaxSpeed;
    e->UpdateMaximumSpeed();
}

// --- manager ---

ZEVO_VehicleUpgrade_Engine* ZEVO_VehicleUpgrade_UpgradeManager::Engine() {
    return StatComponent(engine, object(), "Engine");
}
ZEVO_VehicleUpgrade_Brake* ZEVO_VehicleUpgrade_UpgradeManager::Brake() {
    return StatComponent(brake, object(), "Brake");
}
ZEVO_VehicleUpgrade_Handling* ZEVO_VehicleUpgrade_UpgradeManager::Handling() {
    return StatComponent(handling, object(), "Handling");
}
ZEVO_VehicleUpgrade_Speed* ZEVO_VehicleUpgrade_UpgradeManager::Speed() {
    return StatComponent(speed, object(), "Speed");
}

// The second Engine call is answered from the cache that the first one filled. The other three
// getters follow the same pattern.
int ZEVO_VehicleUpgrade_UpgradeManager::EngineLevel() { return Engine() ? Engine()->EngineLevel() : 0; }
int ZEVO_VehicleUpgrade_UpgradeManager::HandlingLevel() { return Handling() ? Handling()->HandlingLevel() : 0; }
int ZEVO_VehicleUpgrade_UpgradeManager::BrakeLevel() { return Brake() ? Brake()->BrakeLevel() : 0; }
int ZEVO_VehicleUpgrade_UpgradeManager::SpeedLevel() { return Speed() ? Speed()->SpeedLevel() : 0; }

// Without a loadout this returns before a stat component is looked up or created. Otherwise each
// level is set before Initialize, because Initialize goes straight to UpdateStats, which reads the
// level.
void ZEVO_VehicleUpgrade_UpgradeManager::Initialize() {
    ZEVO_CustomizationLoadout* l = Loadout();
    if (!l) return;
    if (ZEVO_VehicleUpgrade_Engine* c = Engine()) {
        c->EngineLevel(l->engineLevel);
        c->Initialize();
    }
    if (ZEVO_VehicleUpgrade_Brake* c = Brake()) {
        c->BrakeLevel(l->brakeLevel);
        c->Initialize();
    }
    if (ZEVO_VehicleUpgrade_Handling* c = Handling()) {
        c->HandlingLevel(l->handlingLevel);
        c->Initialize();
    }
    if (ZEVO_VehicleUpgrade_Speed* c = Speed()) {
        c->SpeedLevel(l->speedLevel);
        c->Initialize();
    }
}

void ZEVO_VehicleUpgrade_UpgradeManager::UpgradeEngine() {
    ZEVO_VehicleUpgrade_Engine* c = Engine();
    // Level 4 can still rise to 5, the last step. At 5 the call ends here, with no recalculation
    // and no save; the other three upgrades use the same limit.
    if (!c || c->engineLevel > 4) return;
    c->EngineLevel(c->engineLevel + 1);
    // The vehicle gets its new value before RefreshAndSave runs, so that call finds the level and
    // the torque already in step.
    c->UpdateStats();
    RefreshAndSave();
}

void ZEVO_VehicleUpgrade_UpgradeManager::UpgradeHandling() {
    ZEVO_VehicleUpgrade_Handling* c = Handling();
    if (!c || c->handlingLevel > 4) return;
    c->HandlingLevel(c->handlingLevel + 1);
    c->UpdateStats();
    RefreshAndSave();
}

void ZEVO_VehicleUpgrade_UpgradeManager::UpgradeBrake() {
    ZEVO_VehicleUpgrade_Brake* c = Brake();
    if (!c || c->brakeLevel > 4) return;
    c->BrakeLevel(c->brakeLevel + 1);
    c->UpdateStats();
    RefreshAndSave();
}

void ZEVO_VehicleUpgrade_UpgradeManager::UpgradeSpeed() {
    ZEVO_VehicleUpgrade_Speed* c = Speed();
    if (!c || c->speedLevel > 4) return;
    c->SpeedLevel(c->speedLevel + 1);
    c->UpdateStats();
    RefreshAndSave();
}

// The direct level setters take the levels the upgrades can reach, 0 to 5.
void ZEVO_VehicleUpgrade_UpgradeManager::UpgradeEngineWithoutSave(int level) {
    ZEVO_VehicleUpgrade_Engine* c = Engine();
    // An out-of-range level is ignored, not clamped: 6 leaves the current level and torque as they
    // were.
    if (!c || level < 0 || level > 5) return;
    c->engineLevel = level;
    c->UpdateStats();
}

void ZEVO_VehicleUpgrade_UpgradeManager::UpgradeBrakeWithoutSave(int level) {
    ZEVO_VehicleUpgrade_Brake* c = Brake();
    if (!c || level < 0 || level > 5) return;
    c->brakeLevel = level;
    c->UpdateStats();
}

void ZEVO_VehicleUpgrade_UpgradeManager::UpgradeHandlingWithoutSave(int level) {
    ZEVO_VehicleUpgrade_Handling* c = Handling();
    if (!c || level < 0 || level > 5) return;
    c->handlingLevel = level;
    c->UpdateStats();
}

void ZEVO_VehicleUpgrade_UpgradeManager::UpgradeSpeedWithoutSave(int level) {
    ZEVO_VehicleUpgrade_Speed* c = Speed();
    if (!c || level < 0 || level > 5) return;
    c->speedLevel = level;
    c->UpdateStats();
}

// Resets each stat to level 0 and its captured base. The lookups may create a missing stat
// component, whose Restore then captures the current value as its base and leaves the level at 0.
void ZEVO_VehicleUpgrade_UpgradeManager::Restore() {
    if (ZEVO_VehicleUpgrade_Engine* c = Engine()) c->Restore();
    if (ZEVO_VehicleUpgrade_Brake* c = Brake()) c->Restore();
    if (ZEVO_VehicleUpgrade_Handling* c = Handling()) c->Restore();
    if (ZEVO_VehicleUpgrade_Speed* c = Speed()) c->Restore();
}
