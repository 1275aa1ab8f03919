/*
 * Each physics step turns the body's velocity into forces: down force at the wheels and rolling
 * resistance while grounded, air resistance on the ground or in the air, then the check that
 * rights a tipped car. The centre of mass is a marker object that COM() finds or creates;
 * ApplyCOM() copies its position to the rigidbody at start, and again each step while dynamicCOM
 * is on. A step without a controller or rigidbody does nothing.
 */
#include "vehicle/Vehicle/ZEVO_AeroDynamics.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Base/ZEVO_GetBounds.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

RW_REGISTER(ZEVO_AeroDynamics, t) {
    t.Field("com", &ZEVO_AeroDynamics::com);
    t.Field("downForce", &ZEVO_AeroDynamics::downForce);
    t.Field("airResistance", &ZEVO_AeroDynamics::airResistance);
    t.Field("wheelResistance", &ZEVO_AeroDynamics::wheelResistance);
    t.Field("ignoreRigidbodyDragOnAccelerate", &ZEVO_AeroDynamics::ignoreRigidbodyDragOnAccelerate);
    t.Field("dynamicCOM", &ZEVO_AeroDynamics::dynamicCOM);
    t.Field("autoReset", &ZEVO_AeroDynamics::autoReset);
    t.Field("autoResetTime", &ZEVO_AeroDynamics::autoResetTime);
}

ZEVO_AeroDynamics::ZEVO_AeroDynamics() = default;
ZEVO_AeroDynamics::~ZEVO_AeroDynamics() = default;

rw::Transform* ZEVO_AeroDynamics::COM() {
    if (rw::SceneObject* marker = com.Get()) return &marker->transform();
    if (rw::Transform* child = transform().Find("COM")) {
        com = &child->object();
        return child;
    }
    rw::SceneObject* marker = rw::SceneObject::Create("COM", &transform());
    marker->transform().SetLocalPosition(glm::vec3(0.0f));
    // Cached before RecalculateCOM(), which calls COM() itself and must get this marker back.
    com = marker;
    RecalculateCOM();
    return &marker->transform();
}

// Passing null only empties the cache, so the next COM() call looks for the child again or creates
// one.
void ZEVO_AeroDynamics::COM(rw::Transform* value) { com = value ? &value->object() : nullptr; }

void ZEVO_AeroDynamics::RecalculateCOM() {
    rw::Transform* marker = COM();
    ZEVO_CarController* car = CarController();
    glm::vec3 center{0.0f}, extents{0.0f};
    if (!car || !ZEVO_GetBounds::GetWorldBounds(car->transform(), center, extents)) {
        marker->SetLocalPosition(glm::vec3(0.0f, -0.25f, 0.0f));
        return;
    }
    const glm::vec3 c = transform().InverseTransformPoint(center);
    const float e = extents.y;
    // c.y - e is the bottom of the bounds and 0.6 of the half height is 30 % of the full one:
    // centre 0.7 and e 0.75 give 0.7 - 0.75 + 0.45 = 0.4.
    marker->SetLocalPosition(glm::vec3(0.0f, c.y - e + 0.6f * e, 0.0f));
}

void ZEVO_AeroDynamics::Reload() { autoResetTimer = 0.0f; }

void ZEVO_AeroDynamics::ApplyCOM() {
    ZEVO_CarController* car = CarController();
    rw::Rigidbody* body = car ? car->Rigid() : nullptr;
    if (!body) return;
    // The body's centre of mass lives in the root's space; this module sits at
    // the root's origin without rotation, so its local space is the root's.
    body->SetCenterOfMass(transform().InverseTransformPoint(COM()->position()));
}

void ZEVO_AeroDynamics::OnStarted() {
    ZEVO_Component::OnStarted();
    ApplyCOM();
}

float ZEVO_AeroDynamics::AirResistanceForce(float forwardSpeed, float airResistance) {
    const float s = std::abs(forwardSpeed);
    const float t = std::min(s / 80.0f, 1.0f);
    // Returns a magnitude; the caller supplies the direction. The factor falls from 0.5 at rest to
    // 0.035 at 80 m/s and stays there: with airResistance 10, 40 m/s gives 0.2675 * 40 * 10 = 107
    // N.
    return (0.5f - 0.465f * t) * s * airResistance;
}

float ZEVO_AeroDynamics::RollingResistanceForce(float forwardSpeed, float wheelResistance, float throttle) {
    // Full strength from 1 m/s on; below it fades out, so a standing car is not
    // pushed backwards (and then forwards again in the next step).
    const float fade = rw::Mathf::Clamp01(std::abs(forwardSpeed) / 1.0f);
    // Carries the sign of the speed, and the caller negates it. Resistance 10 without throttle
    // gives 500 N from 1 m/s on and 250 N at 0.5 m/s; full throttle gives none.
    return wheelResistance * (1.0f - throttle) * 50.0f * (forwardSpeed < 0.0f ? -1.0f : 1.0f) * fade;
}

void ZEVO_AeroDynamics::OnPhysicsStep() {
    ZEVO_CarController* car = CarController();
    rw::Rigidbody* body = car ? car->Rigid() : nullptr;
    if (!body) return;
    const float dt = rw::Time::deltaTime();
    const glm::vec3 v = body->velocity();
    const glm::vec3 lv = transform().InverseTransformDirection(v);

    if (dynamicCOM) ApplyCOM();

    // Must be captured before the next line overwrites body->drag, otherwise the throttle factor
    // would compound from step to step.
    if (defaultDrag < 0.0f) defaultDrag = body->drag;
    if (ignoreRigidbodyDragOnAccelerate) body->drag = defaultDrag * (1.0f - car->throttleInput_V);

    const bool grounded = car->IsGrounded();
    if (grounded) {
        const auto& wheels = car->AllWheelColliders();
        if (!wheels.empty()) {
            // The total is split by the size of the wheel list: 20 m/s, downForce 10 and four
            // wheels give 400 * 10 * 0.15 / 4 = 150 N each.
            const glm::vec3 push =
                -transform().up() * (lv.z * lv.z * downForce * 0.15f / static_cast<float>(wheels.size()));
            for (const auto& ref : wheels)
                if (ZEVO_WheelCollider* wheel = ref.Get())
                    body->AddForceAtPosition(push, wheel->transform().position());
        }
    }

    const float speed = glm::length(v);
    // A body at rest has no direction, and dividing by its speed would yield NaN.
    const glm::vec3 direction = speed < 0.00001f ? glm::vec3(0.0f) : v / speed;
    body->AddForceAtPosition(-direction * AirResistanceForce(lv.z, airResistance), COM()->position());

    if (grounded)
        body->AddRelativeForce(
            glm::vec3(0.0f, 0.0f, -RollingResistanceForce(lv.z, wheelResistance, car->throttleInput_V)));

    if (autoReset) CheckUpsideDown(dt);
}

void ZEVO_AeroDynamics::CheckUpsideDown(float dt) {
    ZEVO_CarController* car = CarController();
    rw::Rigidbody* body = car ? car->Rigid() : nullptr;
    if (!body || body->isKinematic || car->absoluteSpeed() >= 8.0f) return;
    float roll = std::fmod(car->transform().eulerAngles().z, 360.0f);
    // fmod keeps the sign, so -170 becomes 190 and the test below needs only one range, 60 to 300
    // degrees.
    if (roll < 0.0f) roll += 360.0f;
    if (roll <= 60.0f || roll >= 300.0f) return;
    autoResetTimer += dt;
    if (autoResetTimer <= autoResetTime) return;
    rw::Transform& root = car->transform();
    const float yaw = root.eulerAngles().y;
    // Only the heading survives; pitch and roll are zeroed, and the 3 m lift gives the car room to
    // drop onto its wheels.
    root.SetPositionAndRotation(root.position() + glm::vec3(0.0f, 3.0f, 0.0f),
                                rw::Mathf::Euler(glm::vec3(0.0f, yaw, 0.0f)));
    rw::Physics::SyncTransforms();
    autoResetTimer = 0.0f;
}

void ZEVO_AeroDynamics::RegisterInto(ZEVO_CarController& root) { root.AeroDynamics(this); }
