/*
 * Turns what a car is doing into parameters for its driver's animator. Each frame, Step samples
 * the car's steering, forward speed and shifting flag into members, and OnContactBegin raises the
 * impact value that later frames let decay. These members carry state from frame to frame, so the
 * animator sees eased or held values rather than raw ones.
 */
#include "control/Demo/ZEVO_CharacterController.hpp"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/Engine.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/ui/Animator.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(ZEVO_CharacterController, t) {
    t.Field("carController", &ZEVO_CharacterController::carController);
    t.Field("animator", &ZEVO_CharacterController::animator);
    t.Field("driverSteeringParameter", &ZEVO_CharacterController::driverSteeringParameter);
    t.Field("driverReversingParameter", &ZEVO_CharacterController::driverReversingParameter);
    t.Field("driverDangerParameter", &ZEVO_CharacterController::driverDangerParameter);
    t.Field("driverShiftingGearParameter", &ZEVO_CharacterController::driverShiftingGearParameter);
}

void ZEVO_CharacterController::OnStarted() {
    carController = GetComponent<ZEVO_CarController>();
    // An animator that was already assigned is kept; the search only fills an empty reference.
    if (!animator) animator = GetComponentInChildren<rw::Animator>(true);
}

void ZEVO_CharacterController::OnFrame() { Step(rw::Time::deltaTime()); }

void ZEVO_CharacterController::Step(float dt) {
    ZEVO_CarController* car = carController.Get();
    if (!car) return;
    // The clamp stops overshoot: at dt 0.02 a tenth of the gap closes, and from dt 0.2 upward the
    // value lands on the target.
    steerInput += (car->steerInput_V - steerInput) * std::clamp(kSteerRate * dt, 0.0f, 1.0f);
    if (rw::Rigidbody* body = car->Rigid())
        directionInput = glm::dot(body->velocity(), car->transform().rotation() * glm::vec3(0, 0, 1));
    // Between the two thresholds the flag keeps its value, so a speed wavering around -1.5 doesn't
    // make the animation flicker.
    if (directionInput <= kReverseOn) reversing = true;
    else if (directionInput > kReverseOff) reversing = false;
    impactInput = std::max(0.0f, impactInput - kImpactDecay * dt);
    if (car->shiftingNow) gearInput = 1.0f;
    else gearInput = std::max(0.0f, gearInput - kGearDecay * dt);
    if (rw::Animator* a = animator.Get()) {
        a->SetBool(driverReversingParameter, reversing);
        // A hit sets 1.0, which decays at 5 per second, so this stays true for about 0.1 s.
        a->SetBool(driverDangerParameter, impactInput > 0.5f);
        a->SetBool(driverShiftingGearParameter, gearInput > 0.5f);
        a->SetFloat(driverSteeringParameter, steerInput);
    }
}

void ZEVO_CharacterController::OnContactBegin(const rw::Contact& contact) {
    if (glm::length(contact.relativeVelocity) >= kImpactSpeed) impactInput = 1.0f;
}
