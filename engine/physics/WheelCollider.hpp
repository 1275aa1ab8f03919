// The wheel collider: a ray-cast suspension with a slip-based tyre, built on
// Bullet ray casts and body forces. Include "engine/physics/Physics.hpp".
//
// ============================================================================
// Tyre model
// ============================================================================
//
// Frame. The suspension top is the wheel object's point `center`. The probe is
// a ray from there along the object's −up, `suspensionDistance + radius` long;
// it ignores the wheel's own body, every trigger, colliders on layers that the
// layer matrix separates from the wheel object's layer, and the wheel's
// `excludeLayers`. A hit at distance d gives the extension
// e = clamp(d − radius, 0, suspensionDistance) (0 fully compressed); the wheel
// centre is e below the top. At the contact, "forward" is the steered wheel
// forward (object +Z turned by `steerAngle` about the object's up, positive
// turning +Z toward +X) projected onto the ground plane, and "sideways" is
// normal × forward (the wheel's +X on flat ground).
//
// Suspension. With travel target t·s (t = suspensionSpring.targetPosition,
// s = suspensionDistance; t = 1 means the unloaded wheel rests fully
// extended), the load is
//     N = max(0, spring · (t·s − e) + damper · c)      [N]
// where c is the compression speed (m/s, from the body's and the ground's
// point velocities along the wheel's up). N acts along the wheel object's up
// at the force application point: the contact point raised by
// `forceAppPointDistance` along the up axis. The tyre forces act there too.
// Every force has its reaction on the ground's body when that is dynamic.
//
// Slips. With v the velocity of the contact patch over the ground (body point
// velocity minus ground point velocity), v_x = v·forward, v_y = v·sideways,
// ω the wheel spin (rad/s, positive rolling forward) and
//     D = max(|(v_x, v_y)|, |ω·radius|, 1 m/s):
//   forward slip   s_x = (ω·radius − v_x) / D     (positive: the tyre spins faster
//                                                  forward than the ground moves;
//                                                  a locked wheel sliding forward is −1,
//                                                  a wheel spinning on the spot +1)
//   sideways slip  s_y = v_y / D                   (positive: the patch slides toward
//                                                  the wheel's +X; the sine of the slip
//                                                  angle while the wheel rolls)
// Both are 0 while the wheel rolls freely straight on. |s_y| ≤ 1, |s_x| ≤ 2. On
// these measures grip peaks at the curves' extremum slip (0.4 forward, 0.35
// sideways in the game's data), and a total |s_x| + |s_y| of 0.25 means the
// patch slides at a quarter of the wheel's speed: clearly skidding.
//
// Friction curve (five values). With x = |slip|, the friction coefficient is
//   x ≤ extremumSlip:            μ = extremumValue · (1.5 u − 0.5 u³),  u = x / extremumSlip
//                                (rises from 0, flat at the peak)
//   extremumSlip < x < asymptoteSlip:
//                                μ = extremumValue + (asymptoteValue − extremumValue) · smoothstep(u),
//                                u = (x − extremumSlip) / (asymptoteSlip − extremumSlip)
//   x ≥ asymptoteSlip:           μ = asymptoteValue
// all times `stiffness`. (A curve with asymptoteSlip ≤ extremumSlip jumps to the
// asymptote value past the extremum.) The force along each direction is
// μ · N, opposing the slip: F_x = sign(s_x) μ_x N along forward (a spinning tyre
// pushes the car forward), F_y = −sign(s_y) μ_y N along sideways. Load scales
// every tyre force linearly. Combined slip: when (F_x / F_x,peak)² + (F_y / F_y,peak)² > 1,
// with F_peak = extremumValue · stiffness · N, both are scaled down onto that ellipse.
// No force may reverse the patch velocity within one step (each is capped at
// m_eff/n · |slip speed| / dt, m_eff the body's effective mass at the contact
// along that direction, rotation included, n its grounded wheels).
//
// Low speed. When the patch speed along a direction is below 0.3 m/s, that
// direction holds like static friction: the force that stops the patch within
// the step (gravity included), capped at the curve's peak; sideways always,
// forward only while the brake holds the wheel locked. A braked car therefore
// stands on a slope without creeping, and a free-rolling car still rolls.
//
// Spin. The wheel's inertia is mass · radius² / 2. Each physics step is cut
// into sub-steps (ConfigureVehicleSubsteps: below / above a body speed
// threshold; default 5 m/s, 3 and 1). Per sub-step the spin integrates
// motorTorque − wheelDampingRate · ω − F_x · radius (linearly implicit in the
// tyre term, so light wheels stay stable), then the brake: brakeTorque turns
// the spin toward 0 and holds it there when it can (a brake stronger than the
// other torques keeps the wheel still). The body gets the mean tyre force of
// the sub-steps. rpm = ω · 60 / 2π, positive rolling forward.
//
// In the air: no forces, the wheel hangs fully extended and still spins under
// its torques; isGrounded() is false and GetGroundHit() returns false and sets
// the hit to its empty value (zero point, normal, force and slips, no collider).
//
// Bad set-up: a wheel whose object has no Rigidbody above it, a zero or
// negative radius or mass, or non-finite torques or steer angle are logged once
// with the object's name and the wheel (or the value) is ignored. A disabled
// wheel collider takes no part at all.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rw {

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
    static void Reflect(TypeBuilder<WheelFrictionCurve>& t);
};

struct JointSpring {
    float spring = 35000.0f;      // N/m
    float damper = 4500.0f;       // N·s/m
    float targetPosition = 0.5f;  // 0..1 of the suspension distance (1 = fully extended)
    static void Reflect(TypeBuilder<JointSpring>& t);
};

struct WheelHit {
    glm::vec3 point{0.0f};   // contact point on the ground, world
    glm::vec3 normal{0.0f};  // ground normal
    float force = 0.0f;      // suspension load N
    Ref<Collider> collider;  // the ground collider
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    glm::vec3 forwardDir{0.0f};   // tyre forward on the ground plane
    glm::vec3 sidewaysDir{0.0f};  // tyre sideways (+X) on the ground plane
};

namespace tyre {
// The friction coefficient of a curve at a slip (any sign), ≥ 0.
float Evaluate(const WheelFrictionCurve& c, float slip);
// d(coefficient)/d(|slip|) at |slip|.
float Slope(const WheelFrictionCurve& c, float slip);

inline constexpr float kMinSlipSpeed = 1.0f;  // m/s floor of the slip denominator

// The suspension load N at an extension of a travel, never negative.
float SuspensionLoad(const JointSpring& spring, float travel, float extension, float compressionSpeed);
// The sideways slip of a patch sliding at vy (m/s) with a patch speed and a rim speed (m/s).
float SidewaysSlip(float vy, float patchSpeed, float rimSpeed);

// One physics step of a wheel's spin against the ground, in sub-steps (a load of 0 in the air).
struct SpinInput {
    float motorTorque = 0.0f;  // N·m
    float brakeTorque = 0.0f;  // N·m, ≥ 0
    float damping = 0.0f;      // N·m per rad/s
    float inertia = 1.0f;      // kg·m²
    float radius = 0.5f;       // m
    float load = 0.0f;         // N, the suspension load
    float vx = 0.0f;           // m/s, patch velocity along the tyre's forward
    float patchSpeed = 0.0f;   // m/s, patch speed over the ground
    int subSteps = 1;
    float subStep = 0.02f;                      // s, one sub-step
    const WheelFrictionCurve* curve = nullptr;  // the forward friction
};
struct SpinResult {
    float omega = 0.0f;         // rad/s at the end of the step
    bool locked = false;        // the brake holds the wheel still
    float forwardForce = 0.0f;  // N, the mean forward tyre force of the sub-steps
    float forwardSlip = 0.0f;   // at the final spin
};
// The spin at the end of the step from `omega` (rad/s).
SpinResult Spin(const SpinInput& in, float omega);
}  // namespace tyre

class WheelCollider : public Collider {
    RW_TYPE(WheelCollider, Collider)
public:
    WheelCollider();
    ~WheelCollider() override;

    glm::vec3 center{0.0f};              // m, object space: the suspension top
    float radius = 0.5f;                 // m
    float mass = 20.0f;                  // kg (spin inertia mass·r²/2)
    float wheelDampingRate = 0.25f;      // N·m per rad/s of spin
    float suspensionDistance = 0.3f;     // m of travel
    float forceAppPointDistance = 0.0f;  // m above the contact point
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    float motorTorque = 0.0f;  // N·m, positive drives forward
    float brakeTorque = 0.0f;  // N·m, ≥ 0
    float steerAngle = 0.0f;   // degrees, positive turns right

    bool isGrounded() const { return grounded_; }
    float rpm() const;                                // revolutions per minute, positive rolling forward
    float sprungMass() const { return sprungMass_; }  // kg this wheel carries at rest
    // The ground contact of the last step; false (and an empty hit) in the air.
    bool GetGroundHit(WheelHit& hit) const;
    // The wheel's world pose: centre at the suspension's current extension, steered and spun.
    void GetWorldPose(glm::vec3& pos, glm::quat& rot) const;
    // Sub-steps of the spin for the whole vehicle (every wheel of this body).
    void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold, int stepsAboveThreshold);

    bool HasShape() const override { return false; }

    // --- run-time state, written by the physics world ---
    bool grounded_ = false;
    WheelHit hit_;
    float omega_ = 0.0f;      // rad/s
    float spinAngle_ = 0.0f;  // degrees
    float extension_ = 0.0f;  // m
    float sprungMass_ = 0.0f;
    bool locked_ = false;
};

}  // namespace rw
