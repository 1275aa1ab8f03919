/*
 * Runs a short routine over two physics steps that leaves an existing rigidbody set to
 * Interpolate, whatever its mode was before.
 */
#include "vehicle/Others/ZEVO_WheelCamera.hpp"

#include "engine/physics/Physics.hpp"

RW_REGISTER(ZEVO_WheelCamera, t) { t.Method("FixShake", &ZEVO_WheelCamera::FixShake); }

void ZEVO_WheelCamera::FixShake() {
    if (object().activeInHierarchy()) StartRoutine(FixShakeDelayed());
}

rw::Routine ZEVO_WheelCamera::FixShakeDelayed() {
    if (!object().GetComponent<rw::Rigidbody>()) co_return;
    co_await rw::WaitForPhysicsStep();
    // Looked up again after each wait, because the body may be gone by then.
    if (auto* rb = object().GetComponent<rw::Rigidbody>()) rb->interpolation = rw::RigidbodyInterpolation::None;
    co_await rw::WaitForPhysicsStep();
    if (auto* rb = object().GetComponent<rw::Rigidbody>()) rb->interpolation = rw::RigidbodyInterpolation::Interpolate;
}
