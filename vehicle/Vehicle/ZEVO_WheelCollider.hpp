// One wheel of a vehicle, the last stage of the drivetrain. It wraps the
// physics wheel collider on the same object: during a physics step other
// modules add requests (motor torque from the axle, brake and handbrake torque,
// steering, traction and brake cuts, over-speed feedback from the engine), and
// the wheel's own step applies them to the wheel collider and clears them. It
// also finds the ground material under the wheel, sets the collider's friction
// from it, and keeps smoothed slip and rotation values other modules read.
#pragma once

#include <memory>
#include <string>

#include "engine/physics/Physics.hpp"
#include "vehicle/Base/ZEVO_Component.hpp"

class ZEVO_Axle;
class ZEVO_GroundMaterials;
class ZEVO_SkidmarksManager;
namespace rw {
class AudioSource;
class AudioClip;
}  // namespace rw

class ZEVO_WheelCollider : public ZEVO_Component {
    RW_TYPE(ZEVO_WheelCollider, ZEVO_Component)
public:
    static constexpr float WHEEL_TEMPERATURE_INCREASE_RATE = 10.0f;
    static constexpr float WHEEL_TEMPERATURE_DECREASE_RATE = 1.5f;
    static constexpr float MIN_WHEEL_TEMPERATURE = 20.0f;
    static constexpr float MAX_WHEEL_TEMPERATURE = 125.0f;
    static constexpr float WHEEL_MASS_DIVIDER = 25.0f;
    static constexpr float WHEEL_FORCE_APP_POINT_DISTANCE = 0.1f;
    static constexpr float WHEEL_SUSPENSION_DISTANCE = 0.2f;
    static constexpr float WHEEL_SPRING_VALUE = 50000.0f;
    static constexpr float WHEEL_DAMPER_VALUE = 3500.0f;
    static constexpr float FORWARD_FRICTION_EXTREMUM_SLIP = 0.4f;
    static constexpr float SIDEWAYS_FRICTION_EXTREMUM_SLIP = 0.35f;
    static constexpr float MIN_TORQUE_THRESHOLD = 5.0f;
    static constexpr float SPEED_THRESHOLD_CHECK = 0.01f;
    static constexpr float CIRCUMFERENCE_MULTIPLIER = 0.06f;
    static constexpr float RPM_TO_DEGREES_MULTIPLIER = 6.0f;
    static constexpr float FRICTION_COMPARISON_EPSILON = 0.0001f;
    static constexpr float HANDBRAKE_DIVISOR = 5.0f;
    static constexpr float GEAR_SPEED_TOLERANCE = 1.02f;
    static constexpr float AUDIO_SOURCE_CREATION_DELAY = 0.02f;
    static constexpr float SKID_VOLUME_THRESHOLD = 0.02f;
    static constexpr float MIN_AUDIO_VOLUME_TO_STOP = 0.05f;
    static constexpr float BUMP_FORCE_THRESHOLD = 5000.0f;

    ZEVO_WheelCollider();
    ~ZEVO_WheelCollider() override;

    rw::Ref<rw::WheelCollider> _wheelCollider;  // cache behind WheelCollider()
    rw::Ref<ZEVO_Axle> connectedAxle;           // set by the axle every step
    rw::WheelHit wheelHit;                      // last ground contact
    bool alignWheels = true;
    bool isGrounded = false;
    bool isSkidding = false;
    int groundIndex = 0;
    float motorTorque = 0.0f;                // N·m requested this step
    float brakeTorque = 0.0f;                // N·m requested this step
    float steerInput = 0.0f;                 // -1..1 (reset only)
    float handbrakeInput = 0.0f;             // 0..1
    float negativeFeedbackIntensity = 0.0f;  // 0..1 share of the motor torque fed back against the wheel
    rw::Ref<rw::SceneObject> wheelModel;     // the visible wheel (authored)
    float wheelRPM2Speed = 0.0f;             // km/h
    float _filteredRpm = 0.0f;               // rpm, smoothed
    float width = 0.25f;                     // skid-mark width, m
    float wheelRotation = 0.0f;              // degrees
    float camber = 0.0f;                     // degrees
    float caster = 0.0f;                     // degrees
    float offset = 0.0f;                     // m, outward shift of the model
    float totalWheelTemp = 20.0f;            // tyre temperature, °C
    float _filteredForwardSlip = 0.0f;       // smoothed forward slip (see rw::WheelCollider)
    float _filteredSidewaysSlip = 0.0f;      // smoothed sideways slip
    float bumpForce = 0.0f;                  // N, suspension force change of this step
    float oldForce = 0.0f;                   // N, suspension force of the last step
    bool drawSkid = true;
    int lastSkidmark = -1;
    int lastSkidmarkGroundIndex = 0;  // ground of this wheel's previous skid-mark section
    rw::WheelFrictionCurve forwardFrictionCurve;
    rw::WheelFrictionCurve sidewaysFrictionCurve;
    rw::WheelFrictionCurve forwardFrictionCurve_Def;
    rw::WheelFrictionCurve sidewaysFrictionCurve_Def;
    float cutTractionESP = 0.0f;               // 0..1 share of the motor torque the ESP cuts
    float cutTractionTCS = 0.0f;               // 0..1 share the traction control cuts
    float cutBrakeABS = 0.0f;                  // 0..1 share of the brake the ABS releases
    rw::Ref<rw::AudioSource> skidAudioSource;  // the wheel's presentation
    std::shared_ptr<rw::AudioClip> skidClip;
    std::string skidClipSound_;  // the ground sound name skidClip was looked up by
    float skidVolume = 0.0f;  // 0..1
    bool deflated = false;
    float deflatedRadiusMultiplier = 0.8f;      // factor on the radius of a flat tyre
    float deflatedStiffnessMultiplier = 0.25f;  // factor on the grip of a flat tyre
    float defRadius = -1.0f;                    // m, the radius before a deflate (-1: none recorded)
    bool driftMode = false;
    bool stableFrictionCurves = false;
    float minForwardStiffnessForDrift = 0.75f;   // factor
    float maxForwardStiffnessForDrift = 1.25f;   // factor
    float minSidewaysStiffnessForDrift = 0.45f;  // factor
    float maxSidewaysStiffnessForDrift = 1.0f;   // factor
    float wheelbase = 2.55f;                     // m, for Ackermann steering
    float trackWidth = 1.5f;                     // m
    float sqrVel = 0.0f;                         // m²/s², squared speed of the body
    std::shared_ptr<ZEVO_GroundMaterials> cachedGroundMaterials;
    rw::Ref<ZEVO_SkidmarksManager> cachedSkidmarksManager;

    void OnCreated() override;
    void OnStarted() override;
    void OnEnabled() override;
    void OnPhysicsStep() override;
    void OnFrame() override;

    // --- requests (dropped unless the wheel collider exists and is enabled) ---
    void AddMotorTorque(float torque);
    void AddBrakeTorque(float torque);
    void AddHandbrakeTorque(float torque);
    void CutTractionESP(float amount);
    void CutTractionTCS(float amount);
    void CutBrakeABS(float amount);
    void AddNegativeFeedback(float intensity);
    void ApplySteering(float steeringAngle);
    void SetFrictionCurvesForward(float extremumSlip, float extremumValue, float asymptoteSlip, float asymptoteValue);
    void SetFrictionCurvesSideways(float extremumSlip, float extremumValue, float asymptoteSlip, float asymptoteValue);
    void Reload();

    // --- presentation and damage hooks ---
    // Creates the looping skid source once the vehicle has a sound module.
    void CreateAudioSource();
    // Flat tyre: smaller radius, less grip (nothing when already flat or detached).
    void Deflate();
    // Restores a flat tyre's radius and grip.
    void Inflate();
    // The wheel comes off: a loose copy of the model rolls away and the wheel stops working.
    void DetachWheel();
    // Puts a detached wheel back and inflates it.
    void OnRepair();
    // Authoring aid: moves the wheel to its model and sizes the collider to it.
    void AlignWheel();

    // --- properties ---
    rw::WheelCollider* WheelCollider();
    // Every read advances the filters.
    float WheelRPM();
    float ForwardSlip();
    float SidewaysSlip();
    float wheelSlipAmountForward() { return ForwardSlip(); }
    float wheelSlipAmountSideways() { return SidewaysSlip(); }
    float TotalSlip();
    float totalSlip() { return TotalSlip(); }
    // The smoothed total slip as it stands, without advancing the filters: the
    // presentation (marks, smoke, heat, sound) reads this, so it never changes
    // how the car drives.
    float CurrentTotalSlip() const;

    // --- the stages of the step ---
    void CalculateWheelSpeed();
    void MotorTorque();
    bool CheckOvertorque();
    void BrakeTorque();
    void GroundMaterial();
    void Frictions();
    void Drift();
    void TuneFrictionCurves();
    void SkidMarks();
    void WheelTemp();
    void Audio();
    // Places the wheel model at the wheel collider's pose.
    void WheelAlign();

    // --- pure helpers ---
    // Steer angle of one wheel of a pair for the axle's angle a (Ackermann).
    static float AckermannAngle(float a, float wheelbase, float trackWidth, bool leftWheel);
    // Motor torque to apply from the request T after cuts (over-torque, feedback, opposing motion).
    static float AppliedMotorTorque(float T, bool overtorque, float feedbackIntensity, float wheelSpeedKmh);
    // Brake torque to apply from the request B after the ABS cut.
    static float AppliedBrakeTorque(float B, float absCut);
    static bool CurvesClose(const rw::WheelFrictionCurve& a, const rw::WheelFrictionCurve& b);
};
