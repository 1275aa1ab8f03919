/*
 * Hangs each prop from a fixed hinge and drives it with forces during physics steps. The base
 * OnStarted builds the hinge and connects the joint to it, or disables the component when there is
 * no joint. The hammer and the press then push along a local axis with a sine of the global time,
 * while the shredder applies torque and limits the resulting spin.
 */
#include "control/Demo/ZEVO_CrashProps.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"

RW_REGISTER(ZEVO_CrashProp, t) { (void)t; }
RW_REGISTER(ZEVO_CrashHammer, t) {
    t.Field("length", &ZEVO_CrashHammer::length);
    t.Field("speed", &ZEVO_CrashHammer::speed);
}
RW_REGISTER(ZEVO_CrashPress, t) {
    t.Field("length", &ZEVO_CrashPress::length);
    t.Field("speed", &ZEVO_CrashPress::speed);
}
RW_REGISTER(ZEVO_CrashShredder, t) {
    t.Field("direction", &ZEVO_CrashShredder::direction);
    t.Field("force", &ZEVO_CrashShredder::force);
}

std::string ZEVO_CrashProp::MissingJointText(const std::string& name) {
    return "Configurable Joint of the " + name +
           " not found! Be sure this gameobject has Configurable Joint with right config.";
}

void ZEVO_CrashProp::OnStarted() {
    auto* joint = GetComponent<rw::ConfigurableJoint>();
    if (!joint) {
        rw::Log::Warning(MissingJointText(name()));
        SetEnabled(false);
        return;
    }
    rw::Transform* point = transform().Find("Hinge Point");
    // Without a "Hinge Point" child the prop hangs from its own position.
    const glm::vec3 at = point ? point->position() : transform().position();
    rw::SceneObject* h = rw::SceneObject::Create("Hinge_" + name());
    h->transform().SetPositionAndRotation(at, transform().rotation());
    auto* body = h->AddComponent<rw::Rigidbody>();
    // A kinematic body isn't moved by the joint's pull, so the hinge stays where it was placed.
    body->isKinematic = true;
    body->useGravity = false;
    hinge = body;
    joint->connectedBody = body;
}

void ZEVO_CrashShredder::OnStarted() {
    ZEVO_CrashProp::OnStarted();
    // The torque of a step lands after this component's step, so the body's own
    // limit keeps the spin within bounds between the checks below.
    if (auto* body = GetComponent<rw::Rigidbody>())
        body->maxAngularVelocity = std::min(body->maxAngularVelocity, kMaxAngularSpeed);
}

void ZEVO_CrashHammer::OnPhysicsStep() {
    // With length 1 and speed 1 the push swings between +20 and -20 over about 6.3 s. Hammers of
    // equal speed swing in phase, since they share one clock.
    if (auto* body = GetComponent<rw::Rigidbody>())
        body->AddRelativeForce(glm::vec3(0, 0, kPush * length * std::sin(rw::Time::time() * speed)),
                               rw::ForceMode::Acceleration);
}

void ZEVO_CrashPress::OnPhysicsStep() {
    if (auto* body = GetComponent<rw::Rigidbody>())
        body->AddRelativeForce(glm::vec3(0, kPush * length * std::sin(rw::Time::time() * speed), 0),
                               rw::ForceMode::Acceleration);
}

void ZEVO_CrashShredder::OnPhysicsStep() {
    auto* body = GetComponent<rw::Rigidbody>();
    if (!body) return;
    // The direction isn't normalized, so its length scales the torque: (2, 0, 0) with force 1000
    // gives 2000.
    body->AddRelativeTorque(direction * force);
    const glm::vec3 w = body->angularVelocity();
    const float s = glm::length(w);
    // Scaling the whole vector keeps the spin axis: 8 rad/s is multiplied by 5/8. The comparison
    // also rules out dividing by zero.
    if (s > kMaxAngularSpeed) body->SetAngularVelocity(w * (kMaxAngularSpeed / s));
}
