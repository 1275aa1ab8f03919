/*
 * Corrects the car on every physics step, in two stages: the wheel aids read tyre slip and add
 * brake torque or cut traction and braking, then the body helpers change the rigidbody's velocity,
 * spin and drag directly. The axles and axle lists come from the root at start. groundedFactor is
 * updated first in the step because the drift limiter and the drift forces scale with it.
 * wheelForceFactor carries over between steps and sets how strongly the steering helper acts.
 */
#include "vehicle/Vehicle/ZEVO_Stability.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"
#include "vehicle/Vehicle/ZEVO_AeroDynamics.hpp"
#include "vehicle/Vehicle/ZEVO_Axle.hpp"
#include "vehicle/Vehicle/ZEVO_Axles.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

using rw::Mathf;

RW_REGISTER(ZEVO_Stability, t) {
    t.Field("ABS", &ZEVO_Stability::ABS);
    t.Field("ESP", &ZEVO_Stability::ESP);
    t.Field("TCS", &ZEVO_Stability::TCS);
    t.Field("engageABSThreshold", &ZEVO_Stability::engageABSThreshold);
    t.Field("engageESPThreshold", &ZEVO_Stability::engageESPThreshold);
    t.Field("engageTCSThreshold", &ZEVO_Stability::engageTCSThreshold);
    t.Field("ABSIntensity", &ZEVO_Stability::ABSIntensity);
    t.Field("ESPIntensity", &ZEVO_Stability::ESPIntensity);
    t.Field("TCSIntensity", &ZEVO_Stability::TCSIntensity);
    t.Field("steeringHelper", &ZEVO_Stability::steeringHelper);
    t.Field("tractionHelper", &ZEVO_Stability::tractionHelper);
    t.Field("angularDragHelper", &ZEVO_Stability::angularDragHelper);
    t.Field("driftAngleLimiter", &ZEVO_Stability::driftAngleLimiter);
    t.Field("maxDriftAngle", &ZEVO_Stability::maxDriftAngle);
    t.Field("driftAngleCorrectionFactor", &ZEVO_Stability::driftAngleCorrectionFactor);
    t.Field("steerHelperStrength", &ZEVO_Stability::steerHelperStrength);
    t.Field("tractionHelperStrength", &ZEVO_Stability::tractionHelperStrength);
    t.Field("angularDragHelperStrength", &ZEVO_Stability::angularDragHelperStrength);
}

ZEVO_Stability::ZEVO_Stability() = default;
ZEVO_Stability::~ZEVO_Stability() = default;

void ZEVO_Stability::OnStarted() {
    ZEVO_Component::OnStarted();
    ZEVO_CarController* car = CarController();
    if (!car) return;
    AxleManager = car->AxleManager();
    frontAxle = car->FrontAxle();
    rearAxle = car->RearAxle();
    // These are addresses of the root's own lists, not copies, so the lists must outlive their use
    // here. Until this point the wheel aids find them null and return.
    poweredAxles = &car->PoweredAxles();
    steeringAxles = &car->SteeredAxles();
    brakedAxles = &car->BrakedAxles();
}

void ZEVO_Stability::Reload() {
    ABSEngaged = ESPEngaged = TCSEngaged = false;
    groundedFactor = 0.0f;
    ReleaseFrontGrip();
}

void ZEVO_Stability::ReleaseFrontGrip() {
    // The traction helper is the only writer of the front axle's softened
    // grip: when it stops acting, the axle gets its full grip back rather than
    // keeping the last softened value.
    if (ZEVO_Axle* front = frontAxle.Get()) front->tractionHelpedSidewaysStiffness = 1.0f;
}

void ZEVO_Stability::OnPhysicsStep() {
    ZEVO_CarController* car = CarController();
    if (!car) return;
    const float dt = rw::Time::deltaTime();

    // Builds up over two seconds on the ground (0.5 per second from 0 to 1) and drops to 0 at once
    // in the air.
    groundedFactor = car->IsGrounded() ? groundedFactor + 0.5f * dt : 0.0f;
    // The handbrake pins the factor at 0.35, replacing both the build-up and the airborne zero.
    if (car->handbrakeInput_V > 0.5f) groundedFactor = 0.35f;
    groundedFactor = Mathf::Clamp01(groundedFactor);

    if (ESP) UpdateESP();
    if (TCS) UpdateTCS();
    if (ABS) UpdateABS();
    if (steeringHelper) SteerHelper(dt);
    if (tractionHelper) TractionHelper();
    else ReleaseFrontGrip();
    if (angularDragHelper) AngularDragHelper(dt);
    if (driftAngleLimiter) LimitDriftAngle(dt);

    ZEVO_Settings* settings = ZEVOSettings();
    const ZEVO_Settings::BehaviorType* preset = settings ? settings->SelectedBehaviorType() : nullptr;
    // Runs only under a preset with drift mode, and after the helpers, so it adds its forces on
    // top of theirs.
    if (preset && preset->driftMode) Drift();
}

// --- the wheel aids ---

void ZEVO_Stability::UpdateESP() {
    ESPEngaged = false;
    ZEVO_Axle* front = frontAxle.Get();
    ZEVO_Axle* rear = rearAxle.Get();
    if (!front || !rear) return;
    ZEVO_WheelCollider* fl = front->leftWheelCollider.Get();
    ZEVO_WheelCollider* fr = front->rightWheelCollider.Get();
    ZEVO_WheelCollider* rl = rear->leftWheelCollider.Get();
    ZEVO_WheelCollider* rr = rear->rightWheelCollider.Get();
    if (!fl || !fr || !rl || !rr) return;

    const float f = fl->SidewaysSlip() + fr->SidewaysSlip();
    const float r = rl->SidewaysSlip() + rr->SidewaysSlip();
    ESPEngaged = std::abs(f) >= engageESPThreshold || std::abs(r) >= engageESPThreshold;

    // A slide toward +X brakes the right wheel, toward -X the left one.
    auto brake = [this](ZEVO_Axle* axle, ZEVO_WheelCollider* left, ZEVO_WheelCollider* right, float slip,
                        float factor) {
        // Checked again per axle: the flag may have been raised by the other axle, and an axle
        // without brakes gets no torque.
        if (std::abs(slip) < engageESPThreshold || !axle->isBrake) return;
        const float torque = axle->maxBrakeTorque * ESPIntensity * factor;  // N·m per unit of slip
        // For example, 3000 N·m, intensity 0.5 and factor 0.1 give 150 N·m per unit of slip; a
        // slip of 0.6 above the threshold then puts 90 N·m on the right wheel and none on the
        // left.
        left->AddBrakeTorque(std::max(0.0f, -slip) * torque);
        right->AddBrakeTorque(std::max(0.0f, slip) * torque);
    };
    brake(front, fl, fr, f, 0.1f);
    // The rear axle brakes twice as hard as the front for the same slip.
    brake(rear, rl, rr, r, 0.2f);
}

// Cuts traction wheel by wheel on the powered axles; one slipping wheel is enough to raise the
// flag. With direction 0 there is no sign to match, so nothing is cut.
void ZEVO_Stability::UpdateTCS() {
    TCSEngaged = false;
    ZEVO_CarController* car = CarController();
    if (!poweredAxles || poweredAxles->empty() || !car || car->direction == 0) return;
    for (ZEVO_Axle* axle : *poweredAxles) {
        if (!axle) continue;
        for (ZEVO_WheelCollider* wheel : {axle->leftWheelCollider.Get(), axle->rightWheelCollider.Get()}) {
            if (!wheel) continue;
            const float slip = wheel->ForwardSlip();
            const int sign = slip < 0.0f ? -1 : 1;
            // Slip must point the way the car is set to go: with direction 1 and a threshold of
            // 0.3, a slip of 0.5 is cut and -0.5 is not.
            if (std::abs(slip) >= engageTCSThreshold && sign == car->direction) {
                wheel->CutTractionTCS(TCSIntensity);
                TCSEngaged = true;
            }
        }
    }
}

void ZEVO_Stability::UpdateABS() {
    ABSEngaged = false;
    if (!AxleManager.Get() || !brakedAxles) return;
    for (ZEVO_Axle* axle : *brakedAxles) {
        if (!axle) continue;
        for (ZEVO_WheelCollider* wheel : {axle->leftWheelCollider.Get(), axle->rightWheelCollider.Get()}) {
            if (!wheel) continue;
            // Slip is weighted by the axle's brake input, so without braking the product is 0:
            // slip 0.5 at half brake counts as 0.25.
            if (std::abs(wheel->ForwardSlip()) * axle->brakeInput >= engageABSThreshold) {
                wheel->CutBrakeABS(ABSIntensity);
                ABSEngaged = true;
            }
        }
    }
}

// Share of the car's weight that the grounded wheels carry, 0..1. A 1500 kg car under 9.81 m/s²
// weighs 14715 N, so a total wheel force of 7357 N gives about 0.5. Loads above the weight, as on
// a hard landing, are held at 1.
float ZEVO_Stability::GetWheelForceFactor() {
    ZEVO_CarController* car = CarController();
    ZEVO_Axles* manager = car ? car->AxleManager() : nullptr;
    rw::Rigidbody* body = car ? car->Rigid() : nullptr;
    if (!manager || !body) return 0.0f;
    // An axle that lost a wheel still counts the wheel it has.
    float load = 0.0f;  // N
    bool touching = false;
    for (const auto& ref : manager->Axles()) {
        ZEVO_Axle* axle = ref.Get();
        if (!axle) continue;
        for (ZEVO_WheelCollider* wheel : {axle->leftWheelCollider.Get(), axle->rightWheelCollider.Get()}) {
            if (!wheel || !wheel->isGrounded) continue;
            load += wheel->wheelHit.force;
            touching = true;
        }
    }
    const float weight = glm::length(rw::Physics::gravity()) * body->mass;  // N
    // The negated comparison also catches NaN, and zero gravity or mass returns here before the
    // division.
    if (!touching || !(weight > 0.0f)) return 0.0f;
    return Mathf::Clamp01(load / weight);
}

// --- the body helpers ---

void ZEVO_Stability::SteerHelper(float dt) {
    ZEVO_CarController* car = CarController();
    rw::Rigidbody* body = car ? car->Rigid() : nullptr;
    // The body is null when the car is, so this check covers both.
    if (!body || body->isKinematic) return;

    // Closes 3.2 % of the gap per step at dt = 0.02, which keeps short bumps from jerking the help
    // on and off.
    wheelForceFactor = Mathf::Lerp(wheelForceFactor, GetWheelForceFactor(), Mathf::Clamp01(1.6f * dt));
    // In the air it falls by a further 0.24 per step at that dt, so the help is gone within a few
    // steps.
    if (!car->IsGrounded()) wheelForceFactor -= 12.0f * dt;
    // The subtraction can pass zero, and the square in k would turn a negative factor into a
    // positive strength.
    wheelForceFactor = std::max(0.0f, wheelForceFactor);
    const float f = wheelForceFactor;
    // At strength 1, full load gives k = 0.25 and half load only 0.0625.
    const float k = 0.25f * steerHelperStrength * f * f;

    rw::Transform& tr = transform();
    // Read once before any change: the side push and the reversing test below use this velocity,
    // not the damped one.
    const glm::vec3 v = body->velocity();
    const glm::vec3 lv = tr.InverseTransformDirection(v);
    const float speed = car->absoluteSpeed();  // km/h

    // Side damping.
    glm::vec3 damped = lv;
    damped.x *= 1.0f - k;
    // With f = 1 and k = 0.25, a side speed of 4 m/s becomes 3.
    body->SetVelocity(Mathf::Lerp(v, tr.TransformDirection(damped), Mathf::Clamp01(f)));
    // Pushes along the right axis against the slide and along the steering.
    const glm::vec3 right = tr.right();
    body->AddForce(right * ((1.0f - k) * lv.x * k * -0.25f * f), rw::ForceMode::VelocityChange);
    // Fades in from 10 to 60 km/h, so it does not shove a slow car sideways; at 35 km/h and 20
    // degrees both fractions are 0.5.
    body->AddForce(right * (k * (car->steerAngle / 40.0f) * Mathf::Clamp01((speed - 10.0f) / 50.0f) * f),
                   rw::ForceMode::VelocityChange);

    // Yaw damping, then yaw along the steering.
    glm::vec3 w = body->angularVelocity();
    // Takes off at most a tenth of k: 2.5 % per step with f = 1 and k = 0.25.
    w.y = Mathf::Lerp(w.y, w.y * (1.0f - 0.1f * k), Mathf::Clamp01(f));
    body->SetAngularVelocity(w);
    const glm::vec3 up = car->transform().up();
    const bool backwards = lv.z < 0.0f;
    body->AddTorque(up * (w.y * k * 0.125f * (backwards ? 1.0f : -1.0f) * f), rw::ForceMode::VelocityChange);
    // Reaches full strength at 80 km/h. The sign flips when rolling backwards, because the same
    // steering then turns the nose the other way.
    body->AddTorque(
        up * (k * (car->steerAngle / 40.0f) * Mathf::Clamp01(speed / 80.0f) * 0.75f * (backwards ? -1.0f : 1.0f) * f),
        rw::ForceMode::VelocityChange);
}

// Softens the front axle's sideways grip while its steering angle has the same sign as the slide,
// the more the faster the car yaws.
void ZEVO_Stability::TractionHelper() {
    ZEVO_CarController* car = CarController();
    rw::Rigidbody* body = car ? car->Rigid() : nullptr;
    ZEVO_Axle* front = frontAxle.Get();
    if (!body || body->isKinematic || !front || !car->IsGrounded()) return;

    rw::Transform& tr = transform();
    const glm::vec3 up = tr.up();
    glm::vec3 v = body->velocity();
    // Drops the part of the velocity along the car's up axis, so bouncing does not count as
    // sliding.
    v -= up * glm::dot(v, up);
    // Below 0.01 m/s the direction is meaningless and normalizing could divide by zero.
    if (glm::dot(v, v) < 0.0001f) {
        front->tractionHelpedSidewaysStiffness = 1.0f;
        return;
    }
    const glm::vec3 d = glm::normalize(v);
    // Signed angle in radians from the nose to the travel direction, positive to the right.
    // Rounding can push the dot product just past 1, where asin would return NaN, hence the clamp.
    const float slide = std::asin(std::clamp(glm::dot(glm::cross(tr.forward(), d), up), -1.0f, 1.0f));
    // A yaw rate of 0.5 rad/s at strength 0.5 blends by 0.25 and leaves 0.8 of the grip; it never
    // goes below 0.2.
    front->tractionHelpedSidewaysStiffness =
        slide * front->steerAngle > 0.0f
            ? Mathf::Lerp(1.0f, 0.2f, Mathf::Clamp01(std::abs(body->angularVelocity().y) * tractionHelperStrength))
            : 1.0f;
}

// Raises angular drag with speed, up to 10. At 100 km/h and strength 1 the target is 1 on the
// ground and 4 in the air.
void ZEVO_Stability::AngularDragHelper(float dt) {
    ZEVO_CarController* car = CarController();
    rw::Rigidbody* body = car ? car->Rigid() : nullptr;
    if (!body || body->isKinematic) return;
    float a = car->absoluteSpeed() * angularDragHelperStrength / 1000.0f;
    if (!car->IsGrounded()) a *= 4.0f;
    float target = 10.0f * Mathf::Clamp01(a);
    // Less damping while the driver steers harder than the axles follow.
    const float t = Mathf::Clamp01((std::abs(car->steerInput_V) - std::abs(car->steerInput_P)) * 100.0f);
    // An input lead of 0.01 already gives t = 1 and cuts the target to 0.4 of its value; a lead of
    // 0.005 gives t = 0.5 and about 0.73.
    if (t > 0.05f) target *= Mathf::Lerp(1.0f, 0.4f, Mathf::Clamp01((t - 0.1f) / 0.9f));
    // Eased from the body's present drag, 4 % of the gap per step at dt = 0.02, so the damping has
    // no jumps.
    body->angularDrag = Mathf::Lerp(body->angularDrag, target, Mathf::Clamp01(2.0f * dt));
}

// Acts on spin alone: past the largest angle between nose and travel it slows the rotation on all
// three axes and leaves the velocity as it is.
void ZEVO_Stability::LimitDriftAngle(float dt) {
    ZEVO_CarController* car = CarController();
    rw::Rigidbody* body = car ? car->Rigid() : nullptr;
    if (!body) return;
    const glm::vec3 v = body->velocity();
    if (glm::length(v) < 0.00001f) return;  // no direction of travel: no drift angle
    const float angle = Mathf::SignedAngle(transform().forward(), v, glm::vec3(0, 1, 0));
    if (std::abs(angle) <= maxDriftAngle) return;
    // With dt = 0.02, a correction factor of 5 and groundedFactor 1, each step removes a tenth of
    // the spin. In the air the factor is 0 unless the handbrake pins it, so the spin stays.
    body->SetAngularVelocity(Mathf::Lerp(body->angularVelocity(), glm::vec3(0.0f),
                                         Mathf::Clamp01(dt * driftAngleCorrectionFactor * groundedFactor)));
}

// Adds a steering torque and two slip-driven forces from the rear axle's mean slip. Without rear
// wheels both slips stay 0 and only the torque remains; with direction 0 all three vanish.
void ZEVO_Stability::Drift() {
    ZEVO_CarController* car = CarController();
    rw::Rigidbody* body = car ? car->Rigid() : nullptr;
    if (!body) return;

    float F = 0.0f, S = 0.0f;
    if (ZEVO_Axle* rear = rearAxle.Get()) {
        int n = 0;
        for (ZEVO_WheelCollider* wheel : {rear->leftWheelCollider.Get(), rear->rightWheelCollider.Get()}) {
            if (!wheel) continue;
            F += wheel->ForwardSlip();
            S += wheel->SidewaysSlip();
            ++n;
        }
        if (n > 0) {
            F /= static_cast<float>(n);
            S /= static_cast<float>(n);
        }
    }
    // Multiplying by the absolute value squares the slip but keeps its sign: -0.5 becomes -0.25.
    const float F2signed = F * std::abs(F);
    const float S2 = S * S;
    const float S2signed = S * std::abs(S);

    // The forces act at the centre of mass when the aerodynamics module supplies one, otherwise at
    // this object's position.
    glm::vec3 pivot = transform().position();
    if (ZEVO_AeroDynamics* aero = car->AeroDynamics())
        if (rw::Transform* com = aero->COM()) pivot = com->position();
    const float dir = static_cast<float>(car->direction);
    const float g = groundedFactor;
    rw::Transform& tr = transform();

    body->AddTorque(car->transform().up() * (car->steerInput_P * car->throttleInput_P * dir * 0.7f * g),
                    rw::ForceMode::Acceleration);
    // The unsigned square makes a slide to either side push the same way. With both slips at 0.5,
    // direction 1 and g = 1 this is 2000 * 0.25 * 1 = 500 N; forward slip beyond 0.5 adds nothing.
    body->AddForceAtPosition(tr.forward() * (2000.0f * S2 * std::min(std::abs(4.0f * F2signed), 1.0f) * dir * g),
                             pivot);
    // The signed square follows the side of the slide: S = -0.5 with F = 0.5 gives -375 N. The
    // clamp removes negative forward slip, so F = -0.5 gives no side force.
    body->AddForceAtPosition(
        tr.right() * (1500.0f * S2signed * std::min(4.0f * Mathf::Clamp01(F2signed), 1.0f) * dir * g), pivot);
}

void ZEVO_Stability::RegisterInto(ZEVO_CarController& root) { root.Stability(this); }
