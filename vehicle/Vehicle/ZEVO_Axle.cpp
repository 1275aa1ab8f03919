/*
 * Carries driver input and differential torque to the two wheels of an axle. OnFrame() copies the
 * controller's inputs and refreshes the grounded flag, while ReceiveOutput() stores the motor
 * torques until the next physics step. OnPhysicsStep() then derives steering angle and brake
 * torques from those inputs, applies the anti-roll forces to the car's body and ends with
 * Output(), which scales the torques and hands them to the wheels. Output() relies on the brake
 * torques being computed afresh just before it.
 */
#include "vehicle/Vehicle/ZEVO_Axle.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Vehicle/ZEVO_Axles.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

using rw::Mathf;

RW_REGISTER(ZEVO_Axle, t) {
    t.Field("leftWheelModel", &ZEVO_Axle::leftWheelModel);
    t.Field("rightWheelModel", &ZEVO_Axle::rightWheelModel);
    t.Field("leftWheelCollider", &ZEVO_Axle::leftWheelCollider);
    t.Field("rightWheelCollider", &ZEVO_Axle::rightWheelCollider);
    t.Field("antirollForce", &ZEVO_Axle::antirollForce);
    t.Field("isPower", &ZEVO_Axle::isPower);
    t.Field("isSteer", &ZEVO_Axle::isSteer);
    t.Field("isBrake", &ZEVO_Axle::isBrake);
    t.Field("isHandbrake", &ZEVO_Axle::isHandbrake);
    t.Field("powerMultiplier", &ZEVO_Axle::powerMultiplier);
    t.Field("steerMultiplier", &ZEVO_Axle::steerMultiplier);
    t.Field("brakeMultiplier", &ZEVO_Axle::brakeMultiplier);
    t.Field("handbrakeMultiplier", &ZEVO_Axle::handbrakeMultiplier);
    t.Field("throttleInput", &ZEVO_Axle::throttleInput);
    t.Field("brakeInput", &ZEVO_Axle::brakeInput);
    t.Field("steerInput", &ZEVO_Axle::steerInput);
    t.Field("handbrakeInput", &ZEVO_Axle::handbrakeInput);
    t.Field("steerAngle", &ZEVO_Axle::steerAngle);
    t.Field("steerSpeed", &ZEVO_Axle::steerSpeed);
    t.Field("isGrounded", &ZEVO_Axle::isGrounded);
    t.Field("maxBrakeTorque", &ZEVO_Axle::maxBrakeTorque);
    t.Field("maxSteerAngle", &ZEVO_Axle::maxSteerAngle);
    t.Field("tractionHelpedSidewaysStiffness", &ZEVO_Axle::tractionHelpedSidewaysStiffness);
    t.Field("producedMotorTorqueNM_Left", &ZEVO_Axle::producedMotorTorqueNM_Left);
    t.Field("producedMotorTorqueNM_Right", &ZEVO_Axle::producedMotorTorqueNM_Right);
    t.Field("producedBrakeTorqueNM", &ZEVO_Axle::producedBrakeTorqueNM);
    t.Field("producedHandbrakeTorqueNM", &ZEVO_Axle::producedHandbrakeTorqueNM);
    t.Method("Reload", &ZEVO_Axle::Reload);
}

ZEVO_Axle::ZEVO_Axle() = default;
ZEVO_Axle::~ZEVO_Axle() = default;

// Assigns rather than adds, so the last call before Output() decides the torque. The produced
// values are overwritten there with the scaled ones.
void ZEVO_Axle::ReceiveOutput(float left, float right) {
    producedMotorTorqueNM_Left = receivedMotorLeft_ = left;
    producedMotorTorqueNM_Right = receivedMotorRight_ = right;
}

void ZEVO_Axle::OnFrame() {
    Inputs();
    CheckGrounded();
}

void ZEVO_Axle::Inputs() {
    auto* root = CarController();
    // Without a controller the axle keeps its last inputs.
    if (!root) return;
    throttleInput = root->throttleInput_P;
    steerInput = root->steerInput_P;
    brakeInput = root->brakeInput_P;
    handbrakeInput = root->handbrakeInput_P;
}

void ZEVO_Axle::CheckGrounded() {
    ZEVO_WheelCollider* l = leftWheelCollider.Get();
    ZEVO_WheelCollider* r = rightWheelCollider.Get();
    // With a wheel reference missing, isGrounded keeps its previous value.
    if (!l || !r) return;
    auto touching = [](ZEVO_WheelCollider* w) {
        rw::WheelCollider* wc = w->WheelCollider();
        return wc && wc->enabled() && wc->isGrounded();
    };
    // One touching wheel is enough to count the axle as grounded.
    isGrounded = touching(l) || touching(r);
}

void ZEVO_Axle::OnPhysicsStep() {
    ZEVO_WheelCollider* l = leftWheelCollider.Get();
    ZEVO_WheelCollider* r = rightWheelCollider.Get();
    // Renewed every step, so a wheel collider assigned at runtime also learns its axle.
    if (l) l->connectedAxle = this;
    if (r) r->connectedAxle = this;

    const float dt = rw::Time::deltaTime();
    // The angle moves at a limited rate instead of jumping: input 0.5 with a 40 degree maximum
    // aims at 20 degrees, and steerSpeed 1 with a 0.02 s step allows 150 * 0.02 = 3 degrees per
    // step.
    steerAngle = Mathf::MoveTowards(steerAngle, steerInput * maxSteerAngle, 150.0f * steerSpeed * dt);
    // Both torques restart from the inputs here because Output() multiplies them in place; without
    // this, the multipliers would compound.
    producedBrakeTorqueNM = brakeInput * maxBrakeTorque;
    producedHandbrakeTorqueNM = maxBrakeTorque * handbrakeInput;
    AntiRollBars();
    Output();
}

float ZEVO_Axle::Travel(float hitLocalY, float radius, float suspensionDistance, bool grounded) {
    if (!grounded || suspensionDistance <= 0.0f) return 1.0f;
    // The contact lies below the wheel's origin, so its local y is negative: hit -0.45, radius
    // 0.35 and distance 0.2 give (0.45 - 0.35) / 0.2 = 0.5. The result is not clamped.
    return (-hitLocalY - radius) / suspensionDistance;
}

void ZEVO_Axle::AntiRollBars() {
    ZEVO_WheelCollider* l = leftWheelCollider.Get();
    ZEVO_WheelCollider* r = rightWheelCollider.Get();
    if (!l || !r) return;
    rw::WheelCollider* lc = l->WheelCollider();
    rw::WheelCollider* rc = r->WheelCollider();
    if (!lc || !rc || !lc->enabled() || !rc->enabled()) return;
    // The bar compares two contacts, so it stays idle unless both wheels hold a hit with a
    // collider.
    if (!l->wheelHit.collider || !r->wheelHit.collider) return;
    auto zero = [](const glm::vec3& p) { return glm::dot(p, p) <= 1e-10f; };
    // A hit point at the world origin is taken as unfilled contact data.
    if (zero(l->wheelHit.point) || zero(r->wheelHit.point)) return;
    // Without suspension travel there is nothing for the bar to compare.
    if (lc->suspensionDistance <= 0.0f || rc->suspensionDistance <= 0.0f) return;

    const rw::Transform& lt = l->transform();
    const rw::Transform& rt = r->transform();
    const float travelL =
        Travel(lt.InverseTransformPoint(l->wheelHit.point).y, lc->radius, lc->suspensionDistance, l->isGrounded);
    const float travelR =
        Travel(rt.InverseTransformPoint(r->wheelHit.point).y, rc->radius, rc->suspensionDistance, r->isGrounded);
    const float f = AntiRollForce(travelL, travelR, antirollForce);
    if (f == 0.0f) return;

    auto* root = CarController();
    rw::Rigidbody* body = root ? root->Rigid() : nullptr;
    if (!body) return;
    // The more extended side is pushed down and the other up, which works against body roll.
    // Travels of 0.8 left and 0.4 right with antirollForce 500 give f = 200 N, down on the left
    // and up on the right.
    if (l->isGrounded) body->AddForceAtPosition(lt.up() * -f, lt.position());
    if (r->isGrounded) body->AddForceAtPosition(rt.up() * f, rt.position());
}

void ZEVO_Axle::Output() {
    // The differential's torques are scaled into a copy each step and the
    // received ones cleared once pushed, so an axle whose differential stops
    // sending drives nothing rather than compounding its last torques.
    producedMotorTorqueNM_Left = receivedMotorLeft_ * powerMultiplier;
    producedMotorTorqueNM_Right = receivedMotorRight_ * powerMultiplier;
    producedBrakeTorqueNM *= brakeMultiplier;
    producedHandbrakeTorqueNM *= handbrakeMultiplier;

    ZEVO_WheelCollider* l = leftWheelCollider.Get();
    ZEVO_WheelCollider* r = rightWheelCollider.Get();

    // An axle that is not driven still has its received torques cleared below, so switching
    // isPower on later releases no old torque.
    if (isPower) {
        if (l) l->AddMotorTorque(producedMotorTorqueNM_Left);
        if (r) r->AddMotorTorque(producedMotorTorqueNM_Right);
    }
    receivedMotorLeft_ = receivedMotorRight_ = 0.0f;

    // steerAngle follows the input even on an unsteered axle, but the wheels are not told about
    // it.
    if (isSteer) {
        if (l) l->ApplySteering(steerMultiplier * steerAngle);
        if (r) r->ApplySteering(steerMultiplier * steerAngle);
    }

    bool parked = false;
    if (isBrake || isHandbrake) {
        auto* root = CarController();
        ZEVO_Gearbox* gb = root ? root->Gearbox() : nullptr;
        // Parked means the automatic DNRP transmission with its selector at P; without a gearbox
        // it is false.
        parked = gb && gb->transmissionType == ZEVO_Gearbox::TransmissionType::Automatic_DNRP &&
                 gb->automaticGearSelector == ZEVO_Gearbox::SemiAutomaticDNRPGear::P;
    }
    if (isBrake) {
        // Park replaces the scaled torque, so neither the pedal nor brakeMultiplier matters. Each
        // wheel gets half: 5000 N·m becomes 2500 per side.
        if (parked) producedBrakeTorqueNM = maxBrakeTorque;
        if (l) l->AddBrakeTorque(producedBrakeTorqueNM * 0.5f);
        if (r) r->AddBrakeTorque(producedBrakeTorqueNM * 0.5f);
    }
    // Handbrake input below 0.2 is a dead zone, and it applies in park too.
    if (isHandbrake && handbrakeInput >= 0.2f) {
        if (parked) producedHandbrakeTorqueNM = maxBrakeTorque;
        if (l) l->AddHandbrakeTorque(producedHandbrakeTorqueNM * 0.5f);
        if (r) r->AddHandbrakeTorque(producedHandbrakeTorqueNM * 0.5f);
    }
}

// Clears the received torques as well, so nothing from before the reload reaches the wheels. The
// traction helper's factor returns to its neutral 1, and the axle's settings stay untouched.
void ZEVO_Axle::Reload() {
    throttleInput = brakeInput = steerInput = handbrakeInput = 0.0f;
    steerAngle = 0.0f;
    producedMotorTorqueNM_Left = producedMotorTorqueNM_Right = 0.0f;
    producedBrakeTorqueNM = producedHandbrakeTorqueNM = 0.0f;
    receivedMotorLeft_ = receivedMotorRight_ = 0.0f;
    tractionHelpedSidewaysStiffness = 1.0f;
}

void ZEVO_Axle::RegisterInto(ZEVO_CarController& root) {
    ZEVO_Axles* manager = root.AxleManager();
    if (!manager) {
        // An axle with no manager to join switches itself off.
        SetEnabled(false);
        return;
    }
    // Registering twice must not list the axle twice.
    for (const auto& a : manager->_axles)
        if (a.Get() == this) return;
    manager->_axles.emplace_back(this);
}
