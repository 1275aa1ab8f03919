/*
 * Reads camber, suspension, headlight and smoke values off the car into a record, and writes a
 * record back onto the car. InitializeRoutine first captures the car's own values, then adopts the
 * loadout's record, fills it from the car if it was never filled, and passes it to Apply. Apply
 * runs the setters, which change the live parts, note the value in the record that Data() returns,
 * and finish with RefreshAndSave. Restore sends the captured defaults down the same path, so they
 * replace the values in the current record too.
 */
#include "vehicle/Customization/ZEVO_VehicleUpgrade_CustomizationManager.hpp"

#include <algorithm>

#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "vehicle/Others/ZEVO_Particles.hpp"
#include "vehicle/Others/ZEVO_WheelSlipParticles.hpp"
#include "vehicle/Vehicle/ZEVO_Axle.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Damage.hpp"
#include "vehicle/Vehicle/ZEVO_Light.hpp"
#include "vehicle/Vehicle/ZEVO_Lights.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

RW_REGISTER(ZEVO_VehicleUpgrade_CustomizationManager, t) {
    t.Method("Restore", &ZEVO_VehicleUpgrade_CustomizationManager::Restore);
    t.Method("Repair", &ZEVO_VehicleUpgrade_CustomizationManager::Repair);
}

namespace {

constexpr float kSmokeAlpha = 0.35f;

// The physics wheels of an axle, left then right, those present.
std::vector<rw::WheelCollider*> PhysicsWheels(ZEVO_Axle* axle) {
    std::vector<rw::WheelCollider*> out;
    // A missing axle gives an empty list, so a loop over the result does nothing.
    if (!axle) return out;
    for (auto* w : {axle->leftWheelCollider.Get(), axle->rightWheelCollider.Get()})
        if (w && w->WheelCollider()) out.push_back(w->WheelCollider());
    return out;
}

// Lists the wheel components themselves, because camber is kept on them. A side counts here even
// without a physics collider, which PhysicsWheels would leave out.
std::vector<ZEVO_WheelCollider*> Wheels(ZEVO_Axle* axle) {
    std::vector<ZEVO_WheelCollider*> out;
    if (!axle) return out;
    for (auto* w : {axle->leftWheelCollider.Get(), axle->rightWheelCollider.Get()})
        if (w) out.push_back(w);
    return out;
}

}  // namespace

// Null without a car controller, and FrontAxle's own result is passed on unchecked, so callers
// test for null.
ZEVO_Axle* ZEVO_VehicleUpgrade_CustomizationManager::Front() {
    ZEVO_CarController* car = CarController();
    return car ? car->FrontAxle() : nullptr;
}

ZEVO_Axle* ZEVO_VehicleUpgrade_CustomizationManager::Rear() {
    ZEVO_CarController* car = CarController();
    return car ? car->RearAxle() : nullptr;
}

// Lets the setters run while customizationData is null, as it is when InitializeRoutine gives up
// on the loadout's record. The record made here stays in use until a loadout record replaces it.
ZEVO_CustomizationData& ZEVO_VehicleUpgrade_CustomizationManager::Data() {
    if (!customizationData) customizationData = std::make_shared<ZEVO_CustomizationData>();
    return *customizationData;
}

void ZEVO_VehicleUpgrade_CustomizationManager::Initialize() { StartRoutine(InitializeRoutine()); }

rw::Routine ZEVO_VehicleUpgrade_CustomizationManager::InitializeRoutine() {
    // Nothing below has happened yet when Initialize returns, so a caller can't count on the
    // loadout's tuning being on the car in the same call.
    co_await rw::WaitForEndOfFrame();
    if (!customizationData) customizationData = std::make_shared<ZEVO_CustomizationData>();
    if (!customizationDataDefault) customizationDataDefault = std::make_shared<ZEVO_CustomizationData>();
    // The defaults must be read before Apply changes the car, or Restore would bring back tuned
    // values. The flag keeps a second Initialize from overwriting them with the tuning by then in
    // place.
    if (!customizationDataDefault->initialized) {
        Capture(*customizationDataDefault, false);
        customizationDataDefault->initialized = true;
    }
    // Without a customizer there is no loadout to tune: the step is skipped.
    ZEVO_CustomizationLoadout* l = Loadout();
    if (!l) co_return;
    // The pointer is shared, not the contents copied, so from here on the setters write straight
    // into the loadout's record.
    customizationData = l->customizationData;
    if (!customizationData) {
        co_await rw::NextFrame();
        // The loadout is looked up afresh after the wait instead of reusing l from the frame
        // before.
        if (ZEVO_CustomizationLoadout* again = Loadout()) customizationData = again->customizationData;
        if (!customizationData) co_return;
    }
    // A record that was never filled takes the car's present values, so applying it leaves the
    // car's look and handling as they are instead of forcing the record's initial numbers on it.
    if (!customizationData->initialized) {
        Capture(*customizationData, false);
        customizationData->initialized = true;
    }
    Apply(*customizationData);
}

void ZEVO_VehicleUpgrade_CustomizationManager::Capture(ZEVO_CustomizationData& into, bool lastHeadlight) {
    ZEVO_CarController* car = CarController();
    if (!car) return;
    // The left wheel speaks for the whole axle. Without it all five values of the record stay as
    // they were; without its physics collider only the camber is read.
    auto captureAxle = [](ZEVO_Axle* axle, float& camber, float& target, float& distance, float& force, float& damper) {
        ZEVO_WheelCollider* left = axle ? axle->leftWheelCollider.Get() : nullptr;
        if (!left) return;
        camber = left->camber;
        if (rw::WheelCollider* p = left->WheelCollider()) {
            // The setters give the wheels 1 − the record value, so the record reads 1 − the wheel's.
            target = 1.0f - p->suspensionSpring.targetPosition;
            distance = p->suspensionDistance;
            force = p->suspensionSpring.spring;
            damper = p->suspensionSpring.damper;
        }
    };
    captureAxle(Front(), into.cambersFront, into.suspensionTargetFront, into.suspensionDistanceFront,
                into.suspensionSpringForceFront, into.suspensionDamperFront);
    captureAxle(Rear(), into.cambersRear, into.suspensionTargetRear, into.suspensionDistanceRear,
                into.suspensionSpringForceRear, into.suspensionDamperRear);
    if (ZEVO_Lights* lights = car->Lights()) {
        const std::vector<ZEVO_Light*> heads = lights->Headlights();
        // The two modes differ when headlights have different colours: one keeps the last light
        // that exists, the other takes the first entry and leaves the record's colour alone if
        // that entry is empty.
        if (lastHeadlight) {
            for (ZEVO_Light* h : heads)
                if (h) into.headlightColor = h->GetLightColor();
        } else if (!heads.empty() && heads.front()) {
            into.headlightColor = heads.front()->GetLightColor();
        }
    }
    if (ZEVO_Particles* particles = car->Particles()) {
        // Only the first emitter of a wheel is looked at, and later wheels overwrite earlier ones,
        // so the last wheel with a particle system decides the colour.
        for (auto& wheel : particles->wheelParticles) {
            if (wheel.allWheelParticles.empty() || !wheel.allWheelParticles.front()) continue;
            if (rw::ParticleSystem* ps = wheel.allWheelParticles.front()->WheelParticles())
                into.wheelSmokeColor = ps->startColor;
        }
    }
}

void ZEVO_VehicleUpgrade_CustomizationManager::Apply(const ZEVO_CustomizationData& source) {
    const ZEVO_CustomizationData d = source;  // the setters write into the record being applied
    // Values go through the setters, not straight to the parts, so the clamping and the minimum
    // travel also hold for stored records. RefreshAndSave may run twelve times in one pass.
    SetHeadlightsColor(d.headlightColor);
    SetSmokeColor(d.wheelSmokeColor);
    SetFrontCambers(d.cambersFront);
    SetRearCambers(d.cambersRear);
    SetFrontSuspensionsTargetPos(d.suspensionTargetFront);
    SetRearSuspensionsTargetPos(d.suspensionTargetRear);
    SetFrontSuspensionsDistances(d.suspensionDistanceFront);
    SetRearSuspensionsDistances(d.suspensionDistanceRear);
    SetFrontSuspensionsSpringForce(d.suspensionSpringForceFront);
    SetRearSuspensionsSpringForce(d.suspensionSpringForceRear);
    SetFrontSuspensionsSpringDamper(d.suspensionDamperFront);
    SetRearSuspensionsSpringDamper(d.suspensionDamperRear);
}

// Wraps a body with the axle lookup before it and the save after it. A missing axle returns early,
// leaving the record unchanged and unsaved. The body sees the local named axle, and it must not
// contain a comma outside parentheses, since braces don't stop the preprocessor from splitting the
// argument there.
#define ZEVO_AXLE_SETTER(Name, AxleFn, Body)              \
    void ZEVO_VehicleUpgrade_CustomizationManager::Name { \
        ZEVO_Axle* axle = AxleFn();                       \
        if (!axle) return;                                \
        Body RefreshAndSave();                            \
    }

// The record receives the corrected value, not the raw argument: a target of 1.4 is clamped to 1,
// the wheels get 1 − 1 = 0 and the record holds 1. A distance of 0 is used and stored as 0.05,
// while 0.02 passes unchanged. If the axle exists but has no wheels, the record is still written.
ZEVO_AXLE_SETTER(SetFrontCambers(float angle), Front, {
    for (ZEVO_WheelCollider* w : Wheels(axle)) w->camber = angle;
    Data().cambersFront = angle;
})
ZEVO_AXLE_SETTER(SetRearCambers(float angle), Rear, {
    for (ZEVO_WheelCollider* w : Wheels(axle)) w->camber = angle;
    Data().cambersRear = angle;
})
ZEVO_AXLE_SETTER(SetFrontSuspensionsTargetPos(float value), Front, {
    const float v = std::clamp(value, 0.0f, 1.0f);
    for (rw::WheelCollider* p : PhysicsWheels(axle)) p->suspensionSpring.targetPosition = 1.0f - v;
    Data().suspensionTargetFront = v;
})
ZEVO_AXLE_SETTER(SetRearSuspensionsTargetPos(float value), Rear, {
    const float v = std::clamp(value, 0.0f, 1.0f);
    for (rw::WheelCollider* p : PhysicsWheels(axle)) p->suspensionSpring.targetPosition = 1.0f - v;
    Data().suspensionTargetRear = v;
})
ZEVO_AXLE_SETTER(SetFrontSuspensionsDistances(float distance), Front, {
    const float d = distance <= 0.01f ? 0.05f : distance;
    for (rw::WheelCollider* p : PhysicsWheels(axle)) p->suspensionDistance = d;
    Data().suspensionDistanceFront = d;
})
ZEVO_AXLE_SETTER(SetRearSuspensionsDistances(float distance), Rear, {
    const float d = distance <= 0.01f ? 0.05f : distance;
    for (rw::WheelCollider* p : PhysicsWheels(axle)) p->suspensionDistance = d;
    Data().suspensionDistanceRear = d;
})
ZEVO_AXLE_SETTER(SetFrontSuspensionsSpringForce(float force), Front, {
    for (rw::WheelCollider* p : PhysicsWheels(axle)) p->suspensionSpring.spring = force;
    Data().suspensionSpringForceFront = force;
})
ZEVO_AXLE_SETTER(SetRearSuspensionsSpringForce(float force), Rear, {
    for (rw::WheelCollider* p : PhysicsWheels(axle)) p->suspensionSpring.spring = force;
    Data().suspensionSpringForceRear = force;
})
ZEVO_AXLE_SETTER(SetFrontSuspensionsSpringDamper(float damper), Front, {
    for (rw::WheelCollider* p : PhysicsWheels(axle)) p->suspensionSpring.damper = damper;
    Data().suspensionDamperFront = damper;
})
ZEVO_AXLE_SETTER(SetRearSuspensionsSpringDamper(float damper), Rear, {
    for (rw::WheelCollider* p : PhysicsWheels(axle)) p->suspensionSpring.damper = damper;
    Data().suspensionDamperRear = damper;
})
#undef ZEVO_AXLE_SETTER

void ZEVO_VehicleUpgrade_CustomizationManager::SetAllSuspensionsTargetPos(float value) {
    // Each call saves on its own, and a missing axle skips only its half.
    SetFrontSuspensionsTargetPos(value);
    SetRearSuspensionsTargetPos(value);
}

void ZEVO_VehicleUpgrade_CustomizationManager::SetHeadlightsColor(const glm::vec4& colour) {
    ZEVO_CarController* car = CarController();
    if (ZEVO_Lights* lights = car ? car->Lights() : nullptr)
        for (ZEVO_Light* h : lights->Headlights())
            if (h) h->SetLightColor(colour);
    // Stored even when the car or its lights are absent, unlike the axle values, which need their
    // axle.
    Data().headlightColor = colour;
    RefreshAndSave();
}

void ZEVO_VehicleUpgrade_CustomizationManager::SetSmokeColor(const glm::vec4& colour) {
    // Without a single particle system the colour is stored with the caller's alpha.
    glm::vec4 stored = colour;
    ZEVO_CarController* car = CarController();
    if (ZEVO_Particles* particles = car ? car->Particles() : nullptr) {
        for (auto& wheel : particles->wheelParticles)
            for (auto& emitter : wheel.allWheelParticles) {
                rw::ParticleSystem* ps = emitter ? emitter->WheelParticles() : nullptr;
                if (!ps) continue;
                // The caller's alpha is dropped: (1, 0, 0, 1) reaches the emitter and the record
                // as (1, 0, 0, 0.35).
                stored = glm::vec4(glm::vec3(colour), kSmokeAlpha);
                ps->startColor = stored;
            }
    }
    Data().wheelSmokeColor = stored;
    RefreshAndSave();
}

void ZEVO_VehicleUpgrade_CustomizationManager::Restore() {
    // Writes the car's own values over the tuned ones in the current record, since the setters
    // store what they apply.
    if (customizationDataDefault) Apply(*customizationDataDefault);
    ZEVO_CustomizationLoadout* l = Loadout();
    if (!l || !l->customizationData) return;
    customizationData = l->customizationData;
    // If the loadout now holds a record that was never filled, it is read from the car, which
    // already carries the restored defaults.
    if (!customizationData->initialized) {
        Capture(*customizationData, true);
        customizationData->initialized = true;
    }
}

void ZEVO_VehicleUpgrade_CustomizationManager::Repair() {
    ZEVO_CarController* car = CarController();
    // Only raises a flag; no tuning value or record is touched here.
    if (ZEVO_Damage* damage = car ? car->Damage() : nullptr) damage->repairNow = true;
}
