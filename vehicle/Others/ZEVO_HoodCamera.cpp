/*
 * Keeps the hood camera point's joint attached to the vehicle's body, or removes joint and rigid
 * body when there is no body to attach to. The check runs at start, and already at creation for a
 * point without a vehicle. FixShake separately turns off the rigid body's interpolation after a
 * physics step.
 */
#include "vehicle/Others/ZEVO_HoodCamera.hpp"

#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(ZEVO_HoodCamera, t) {
    t.Method("FixShake", &ZEVO_HoodCamera::FixShake);
    t.Method("CheckJoint", &ZEVO_HoodCamera::CheckJoint);
}

void ZEVO_HoodCamera::OnCreated() {
    ZEVO_Component::OnCreated();
    // Without a vehicle the base switches the point off before it would start:
    // the joint check runs now, so a joint without a body does not linger.
    if (!CarController()) CheckJoint();
}

void ZEVO_HoodCamera::OnStarted() {
    ZEVO_Component::OnStarted();
    CheckJoint();
}

void ZEVO_HoodCamera::CheckJoint() {
    auto* joint = object().GetComponent<rw::ConfigurableJoint>();
    // A joint that already has a connected body is left alone, so calling this repeatedly does no
    // harm.
    if (!joint || joint->connectedBody) return;
    ZEVO_CarController* car = CarController();
    if (car && car->Rigid()) {
        joint->connectedBody = car->Rigid();
        return;
    }
    rw::Log::Error("Hood camera of \"" + transform().root()->object().name() +
                   "\" has a configurable joint without a connected body; the joint and the rigid body of the "
                   "hood camera are removed.");
    rw::Object::Destroy(joint);
    if (auto* rb = object().GetComponent<rw::Rigidbody>()) rw::Object::Destroy(rb);
}

void ZEVO_HoodCamera::FixShake() {
    if (object().activeInHierarchy()) StartRoutine(FixShakeDelayed());
}

rw::Routine ZEVO_HoodCamera::FixShakeDelayed() {
    if (!object().GetComponent<rw::Rigidbody>()) co_return;
    co_await rw::WaitForPhysicsStep();
    // The body is fetched again because it may have been destroyed during the wait, for example by
    // CheckJoint.
    if (auto* rb = object().GetComponent<rw::Rigidbody>()) rb->interpolation = rw::RigidbodyInterpolation::None;
}
