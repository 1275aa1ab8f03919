// The vehicle camera: one rig that follows the player vehicle in seven modes.
//
// The rig object carries this component; below it sits "Pivot" (a small
// positional and rotational offset that settles back to rest) and below the
// pivot the engine camera. In the free modes the rig is unparented and placed
// in world space; in the attached modes it hangs on a point of the vehicle or
// on a companion camera. Modes are placed after the frame (OnLateFrame).
#pragma once

#include <array>
#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "vehicle/Base/ZEVO_Inputs.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Routine.hpp"
#include "vehicle/Manager/IZEVO_PlayerCamera.hpp"

namespace rw {
class Camera;
}
class ZEVO_CarController;
class ZEVO_HoodCamera;
class ZEVO_WheelCamera;
class ZEVO_FixedCamera;
class ZEVO_CinematicCamera;

class ZEVO_Camera : public IZEVO_PlayerCamera {
    RW_TYPE(ZEVO_Camera, IZEVO_PlayerCamera)
public:
    enum class CameraMode { TPS, FPS, WHEEL, FIXED, CINEMATIC, TOP, TRUCKTRAILER };
    enum class TPSMode { TPS1 = 0, TPS2 = 1 };

    // The followed vehicle and its camera points (made anew by every SetTarget).
    class CameraTarget {
    public:
        rw::Ref<ZEVO_CarController> playerVehicle;
        // The first hood / wheel camera point on an active object below the vehicle (cached once found).
        ZEVO_HoodCamera* HoodCamera();
        ZEVO_WheelCamera* WheelCamera();

    private:
        rw::Ref<ZEVO_HoodCamera> hoodCamera_;
        rw::Ref<ZEVO_WheelCamera> wheelCamera_;
    };

    ZEVO_Camera();
    ~ZEVO_Camera() override;

    CameraTarget cameraTarget;
    bool isRendering = true;              // the actual camera's object is active while true
    rw::Ref<rw::Camera> actualCamera;     // the camera below the pivot
    rw::Ref<rw::SceneObject> pivot;       // child "Pivot"
    ZEVO_InputsRef inputs;                // the hub's shared record (its mouseInput is the look input)
    bool calculateCenterPosition = true;  // follow the vehicle's centre marker instead of its origin

    CameraMode cameraMode = CameraMode::TPS;
    CameraMode lastCameraMode = CameraMode::TPS;
    TPSMode tPSMode = TPSMode::TPS2;

    bool TPSLockX = true;     // follow the vehicle's pitch
    bool TPSLockY = true;     // yaw
    bool TPSLockZ = false;    // roll
    bool TPSFreeFall = true;  // freeze or slow the follow while airborne
    bool TPSDynamic = false;  // move with the acceleration signal

    bool useTopCameraMode = false;
    bool useHoodCameraMode = true;
    bool useWheelCameraMode = true;
    bool useFixedCameraMode = true;
    bool useCinematicCameraMode = true;
    bool useOrbitInTPSCameraMode = true;
    bool useOrbitInHoodCameraMode = true;
    bool useOrbitOnlyHolding = true;  // orbit only from drags, not from the look input
    bool orbitHolding = false;
    bool useOrthoForTopCamera = false;
    bool useOcclusion = true;
    int occlusionLayerMask = -1;         // layers that can occlude
    glm::vec3 occluded{0.0f};            // last occlusion point, zero when none
    bool useAutoChangeCamera = false;    // cycle the mode every 10 s
    float autoChangeCameraTimer = 0.0f;  // s

    glm::vec3 topCameraAngle{45.0f, 45.0f, 0.0f};  // degrees
    float topCameraDistance = 100.0f;              // m
    float maximumZDistanceOffset = 10.0f;          // m of look-ahead at 100 km/h
    float topCameraDistanceOffset = 0.0f;          // m
    glm::vec3 targetPosition{0.0f};

    float TPSDistance = 6.5f;  // m behind the target point
    float TPSHeight = 1.5f;    // m above it
    float TPSRotationDamping = 0.5f;
    float TPSTiltMaximum = 15.0f;
    float TPSTiltMultiplier = 1.0f;
    float TPSYaw = 0.0f;    // degrees
    float TPSPitch = 7.5f;  // degrees
    bool TPSAutoFocus = true;
    bool TPSAutoReverse = true;
    bool TPSShake = true;
    glm::vec3 TPSOffset{0.0f, 0.0f, 0.2f};  // m, vehicle space
    glm::vec3 _TPSOffset{0.0f};
    glm::vec3 TPSStartRotation{0.0f};  // degrees; consumed by the next reset
    glm::quat TPSLastRotation{1, 0, 0, 0};
    float TPSTiltAngle = 0.0f;  // degrees

    float targetFieldOfView = 60.0f;  // degrees (orthographic size in TOP)
    float TPSMinimumFOV = 40.0f;
    float TPSMaximumFOV = 60.0f;
    float hoodCameraFOV = 60.0f;
    float wheelCameraFOV = 60.0f;
    float minimumOrtSize = 10.0f;
    float maximumOrtSize = 20.0f;

    int cameraSwitchCount = 0;
    float xVelocity = 0.0f, yVelocity = 0.0f, zVelocity = 0.0f;
    glm::vec3 acceleration{0.0f}, lastVelocity{0.0f}, acceleration_Smoothed{0.0f}, accelerationVelocity{0.0f};
    glm::vec3 collisionPos{0.0f};
    glm::quat collisionRot{1, 0, 0, 0};

    float orbitX = 0.0f, orbitY = 0.0f;  // degrees
    float orbitX_Smoothed = 0.0f, orbitY_Smoothed = 0.0f;
    float minOrbitY = -15.0f, maxOrbitY = 70.0f;
    float orbitXSpeed = 100.0f, orbitYSpeed = 100.0f;  // per 1000 pixels of drag
    float orbitSmooth = 25.0f;                         // per second
    bool orbitReset = true;
    float orbitResetTimer = 0.0f;  // s
    float oldOrbitX = 0.0f, oldOrbitY = 0.0f;
    bool lookBackNow = false;
    rw::Ref<rw::SceneObject> TPSAccelerationPoint;

    // ---- properties ----
    glm::vec3 GetPlayerPosition();
    glm::quat GetPlayerRotation();
    ZEVO_FixedCamera* FixedCamera();
    ZEVO_CinematicCamera* CinematicCamera();

    // ---- interface ----
    void SetTarget(ZEVO_CarController* player) override;
    void RemoveTarget() override;
    // The next usable mode.
    void ChangeCamera() override;
    // Sets the mode without a check (its reset follows in the next late frame).
    void ChangeCamera(CameraMode mode);
    void ToggleCamera(bool state);
    void ResetCamera();
    // Orbit by a drag of `delta` pixels.
    void OnDrag(glm::vec2 delta);
    bool IsCameraActive();
    rw::RoutineHandle AutoFocus(float duration);
    rw::RoutineHandle AutoFocus(rw::Transform* target, float duration);
    rw::RoutineHandle AutoFocus(rw::Transform* t1, rw::Transform* t2, float duration);
    // Engine message "SetTarget" (receives the vehicle's root, or an object with one).
    void SetTargetMessage(rw::SceneObject* target);

    // ---- hub handlers ----
    void ZEVO_InputManager_OnChangedCamera();
    void ZEVO_InputManager_OnLookBackCamera(bool state);
    void ZEVO_InputManager_OnHoldOrbitCamera(bool state);

    // ---- life cycle ----
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnLateFrame() override;

    // Occlusion point between the target and the rig (zero when nothing is in between).
    glm::vec3 OccludeRay();

    // ---- helpers shared with the companion cameras ----
    // a + (b − a)·clamp01(rate·dt), per component; quaternions by normalised lerp.
    static glm::vec3 EaseV(const glm::vec3& a, const glm::vec3& b, float rate, float dt);
    static glm::quat EaseQ(const glm::quat& a, const glm::quat& b, float rate, float dt);
    // Spherical interpolation with the same clamped factor.
    static glm::quat TurnToward(const glm::quat& a, const glm::quat& b, float rate, float dt);
    // Euler angles of a rotation in (−180, 180] (for smoothing and comparison).
    static glm::vec3 SignedEuler(const glm::quat& q);

private:
    void Inputs();
    void Orbit();
    void TPS1();
    void TPS2();
    void TRUCKTRAILER();
    // +1 to chase the car's nose, -1 its tail (auto reverse, look back).
    float ChaseSign(const ZEVO_CarController* car) const;
    // The chase of TPS2 and the truck-trailer view: turns the rig toward the
    // look direction (locks, damping, orbit), places it behind the centre and
    // applies occlusion, pivot settle, tilt, acceleration pitch, shake and FOV.
    void Chase(ZEVO_CarController* car, const glm::vec3& look, const glm::vec3& centre, float settleRate);
    void FPS();
    void WHEEL();
    void FIXED();
    void CINEMATIC();
    void TOP();
    void PivotSettle(float rate, bool strictlyPositive);
    void Occlusion();
    void FinalRotation(float accelerationPitch);
    void Shake();
    // Trailer hand-over of the third-person modes; true when the mode changed.
    bool TrailerHandOver();
    rw::Transform* ConnectedTrailerTransform();
    glm::vec3 TrailerCenter();
    // Eases the distance and height to fit the bodies' largest extent; a body
    // whose meshes are not built yet (extent 0) is measured again a frame later.
    rw::Routine AutoFocusRoutine(std::function<float()> measure, float duration);
    void ParentRig(rw::Transform* parent);
    ZEVO_CarController* Vehicle() const;

    // The occlusion mask less the vehicle package's own layers, resolved by name
    // once per settings asset and authored mask.
    int OcclusionMask();
    const void* occlusionMaskSettings_ = nullptr;
    int occlusionMaskAuthored_ = 0;
    int occlusionMask_ = -1;
    bool occlusionMaskResolved_ = false;

    rw::RoutineHandle autoFocusRoutine_;
    bool subscribed_ = false;
    rw::SubscriptionId subChanged_ = 0, subLookBack_ = 0, subHold_ = 0;
};

template <>
struct rw::EnumNames<ZEVO_Camera::CameraMode> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 7> names{"TPS",       "FPS", "WHEEL",       "FIXED",
                                                      "CINEMATIC", "TOP", "TRUCKTRAILER"};
};
template <>
struct rw::EnumNames<ZEVO_Camera::TPSMode> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 2> names{"TPS1", "TPS2"};
};
