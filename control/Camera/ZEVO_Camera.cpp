/*
 * Drives a vehicle camera rig through seven view modes: two chase styles, hood, wheel, fixed,
 * cinematic, top-down and a truck-with-trailer chase. OnFrame gathers orbit input and eases the
 * field of view, OnPhysicsStep turns the car's velocity into a small acceleration value, and
 * OnLateFrame places the rig once the frame's other work is done. Placement works on the rig
 * transform, while the pivot below it and the camera below that carry extra offsets. Mode changes
 * only write cameraMode; OnLateFrame notices the difference from lastCameraMode and calls
 * ResetCamera, which reparents the rig and restores neutral values. The chase modes share
 * TPSLastRotation, the rig's rotation before tilt and shake, as the starting point of the next
 * frame.
 */
#include "control/Camera/ZEVO_Camera.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "control/Camera/ZEVO_CinematicCamera.hpp"
#include "control/Camera/ZEVO_FixedCamera.hpp"
#include "control/Inputs/ZEVO_InputManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "vehicle/Base/ZEVO_GetBounds.hpp"
#include "vehicle/Event/ZEVO_Events.hpp"
#include "vehicle/Others/ZEVO_TrailerController.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Others/ZEVO_HoodCamera.hpp"
#include "vehicle/Others/ZEVO_WheelCamera.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

using rw::Mathf;

RW_REGISTER(ZEVO_Camera, t) {
    t.Field("isRendering", &ZEVO_Camera::isRendering);
    t.Field("calculateCenterPosition", &ZEVO_Camera::calculateCenterPosition);
    t.Field("cameraMode", &ZEVO_Camera::cameraMode);
    t.Field("tPSMode", &ZEVO_Camera::tPSMode);
    t.Field("TPSLockX", &ZEVO_Camera::TPSLockX);
    t.Field("TPSLockY", &ZEVO_Camera::TPSLockY);
    t.Field("TPSLockZ", &ZEVO_Camera::TPSLockZ);
    t.Field("TPSFreeFall", &ZEVO_Camera::TPSFreeFall);
    t.Field("TPSDynamic", &ZEVO_Camera::TPSDynamic);
    t.Field("useTopCameraMode", &ZEVO_Camera::useTopCameraMode);
    t.Field("useHoodCameraMode", &ZEVO_Camera::useHoodCameraMode);
    t.Field("useWheelCameraMode", &ZEVO_Camera::useWheelCameraMode);
    t.Field("useFixedCameraMode", &ZEVO_Camera::useFixedCameraMode);
    t.Field("useCinematicCameraMode", &ZEVO_Camera::useCinematicCameraMode);
    t.Field("useOrbitInTPSCameraMode", &ZEVO_Camera::useOrbitInTPSCameraMode);
    t.Field("useOrbitInHoodCameraMode", &ZEVO_Camera::useOrbitInHoodCameraMode);
    t.Field("useOrbitOnlyHolding", &ZEVO_Camera::useOrbitOnlyHolding);
    t.Field("useOrthoForTopCamera", &ZEVO_Camera::useOrthoForTopCamera);
    t.Field("useOcclusion", &ZEVO_Camera::useOcclusion);
    t.Field("occlusionLayerMask", &ZEVO_Camera::occlusionLayerMask);
    t.Field("useAutoChangeCamera", &ZEVO_Camera::useAutoChangeCamera);
    t.Field("topCameraAngle", &ZEVO_Camera::topCameraAngle);
    t.Field("topCameraDistance", &ZEVO_Camera::topCameraDistance);
    t.Field("maximumZDistanceOffset", &ZEVO_Camera::maximumZDistanceOffset);
    t.Field("TPSDistance", &ZEVO_Camera::TPSDistance);
    t.Field("TPSHeight", &ZEVO_Camera::TPSHeight);
    t.Field("TPSRotationDamping", &ZEVO_Camera::TPSRotationDamping);
    t.Field("TPSTiltMaximum", &ZEVO_Camera::TPSTiltMaximum);
    t.Field("TPSTiltMultiplier", &ZEVO_Camera::TPSTiltMultiplier);
    t.Field("TPSYaw", &ZEVO_Camera::TPSYaw);
    t.Field("TPSPitch", &ZEVO_Camera::TPSPitch);
    t.Field("TPSAutoFocus", &ZEVO_Camera::TPSAutoFocus);
    t.Field("TPSAutoReverse", &ZEVO_Camera::TPSAutoReverse);
    t.Field("TPSShake", &ZEVO_Camera::TPSShake);
    t.Field("TPSOffset", &ZEVO_Camera::TPSOffset);
    t.Field("TPSStartRotation", &ZEVO_Camera::TPSStartRotation);
    t.Field("targetFieldOfView", &ZEVO_Camera::targetFieldOfView);
    t.Field("TPSMinimumFOV", &ZEVO_Camera::TPSMinimumFOV);
    t.Field("TPSMaximumFOV", &ZEVO_Camera::TPSMaximumFOV);
    t.Field("hoodCameraFOV", &ZEVO_Camera::hoodCameraFOV);
    t.Field("wheelCameraFOV", &ZEVO_Camera::wheelCameraFOV);
    t.Field("minimumOrtSize", &ZEVO_Camera::minimumOrtSize);
    t.Field("maximumOrtSize", &ZEVO_Camera::maximumOrtSize);
    t.Field("minOrbitY", &ZEVO_Camera::minOrbitY);
    t.Field("maxOrbitY", &ZEVO_Camera::maxOrbitY);
    t.Field("orbitXSpeed", &ZEVO_Camera::orbitXSpeed);
    t.Field("orbitYSpeed", &ZEVO_Camera::orbitYSpeed);
    t.Field("orbitSmooth", &ZEVO_Camera::orbitSmooth);
    t.Field("orbitReset", &ZEVO_Camera::orbitReset);
    t.Field("pivot", &ZEVO_Camera::pivot);
    // Registered under the name SetTarget but bound to the overload that takes a scene object,
    // since a caller by name may hold any part of the vehicle and not the controller itself.
    t.Method("SetTarget", &ZEVO_Camera::SetTargetMessage);
    t.Method("ToggleCamera", &ZEVO_Camera::ToggleCamera);
    t.Method("RemoveTarget", &ZEVO_Camera::RemoveTarget);
    t.Method("ResetCamera", &ZEVO_Camera::ResetCamera);
}

// ---------------------------------------------------------------------------
// Helpers

glm::vec3 ZEVO_Camera::EaseV(const glm::vec3& a, const glm::vec3& b, float rate, float dt) {
    // The clamp keeps a long frame from overshooting: rate 5 with dt 0.02 closes 10% of the gap,
    // and any dt of 0.2 or more lands exactly on b.
    return a + (b - a) * Mathf::Clamp01(rate * dt);
}
glm::quat ZEVO_Camera::EaseQ(const glm::quat& a, const glm::quat& b, float rate, float dt) {
    return Mathf::Lerp(a, b, Mathf::Clamp01(rate * dt));
}
glm::quat ZEVO_Camera::TurnToward(const glm::quat& a, const glm::quat& b, float rate, float dt) {
    // Spherical interpolation turns at an even angular pace, which matters for the larger turns
    // made by TOP; EaseQ is used for the small pivot corrections.
    return Mathf::Slerp(a, b, Mathf::Clamp01(rate * dt));
}
glm::vec3 ZEVO_Camera::SignedEuler(const glm::quat& q) {
    glm::vec3 e = Mathf::EulerAngles(q);
    // Brings angles above 180 into the negative half, so 350 becomes -10 while exactly 180 stays
    // as it is.
    for (int i = 0; i < 3; ++i)
        if (e[i] > 180.0f) e[i] -= 360.0f;
    return e;
}

namespace {
// The first T on an active object below the car, remembered once found.
template <class T>
T* CachedInCar(rw::Ref<T>& cache, ZEVO_CarController* car) {
    // Only a hit is remembered. While the reference is empty, each call searches the car again, so
    // a mount added later is still found.
    if (T* cached = cache.Get()) return cached;
    if (!car) return nullptr;
    T* found = car->object().GetComponentInChildren<T>(false);
    cache = found;
    return found;
}
}  // namespace

// The cache belongs to one CameraTarget, so it must be replaced together with the vehicle;
// SetTarget does this by assigning a fresh CameraTarget.
ZEVO_HoodCamera* ZEVO_Camera::CameraTarget::HoodCamera() { return CachedInCar(hoodCamera_, playerVehicle.Get()); }
ZEVO_WheelCamera* ZEVO_Camera::CameraTarget::WheelCamera() { return CachedInCar(wheelCamera_, playerVehicle.Get()); }

ZEVO_Camera::ZEVO_Camera() = default;
ZEVO_CarController* ZEVO_Camera::Vehicle() const { return cameraTarget.playerVehicle.Get(); }
ZEVO_Camera::~ZEVO_Camera() {
    // The handlers capture this, so they have to be gone from the static events before the object
    // is.
    ZEVO_InputManager::OnChangedCamera.UnsubscribeOwner(this);
    ZEVO_InputManager::OnLookBackCamera.UnsubscribeOwner(this);
    ZEVO_InputManager::OnHoldOrbitCamera.UnsubscribeOwner(this);
}

glm::vec3 ZEVO_Camera::GetPlayerPosition() {
    ZEVO_CarController* car = Vehicle();
    if (!car) return glm::vec3(0.0f);
    // The centre and the transform origin can differ. Placement, the acceleration point and the
    // occlusion sweep all go through this method, so they agree on one reference point.
    return calculateCenterPosition ? car->CenterPosition() : car->transform().position();
}

glm::quat ZEVO_Camera::GetPlayerRotation() {
    ZEVO_CarController* car = Vehicle();
    return car ? car->transform().rotation() : Mathf::Identity();
}

ZEVO_FixedCamera* ZEVO_Camera::FixedCamera() { return ZEVO_FixedCamera::Instance(); }
ZEVO_CinematicCamera* ZEVO_Camera::CinematicCamera() { return ZEVO_CinematicCamera::Instance(); }

// Mounts the rig exactly on the parent by clearing its local pose afterwards. With a null parent
// it only detaches and leaves the pose alone.
void ZEVO_Camera::ParentRig(rw::Transform* parent) {
    transform().SetParent(parent, true);
    if (parent) {
        transform().SetLocalPosition(glm::vec3(0.0f));
        transform().SetLocalRotation(Mathf::Identity());
    }
}

// ---------------------------------------------------------------------------
// Interface

void ZEVO_Camera::SetTarget(ZEVO_CarController* player) {
    // A whole new CameraTarget drops the hood and wheel cameras cached from the previous car,
    // which would otherwise still be returned.
    cameraTarget = CameraTarget();
    cameraTarget.playerVehicle = player;
    if (TPSAutoFocus) AutoFocus(2.0f);
    ResetCamera();
    // The next chase frame starts turning from this rotation, so the view begins behind the new
    // car instead of swinging over from the old one's heading.
    if (player) TPSLastRotation = player->transform().rotation();
}

void ZEVO_Camera::SetTargetMessage(rw::SceneObject* target) {
    if (!target) return;
    // Looks on the object itself first, then upwards, then downwards, so a collider or a wrapper
    // object around the car both lead to the controller. If none is found, the current target
    // stays.
    ZEVO_CarController* car = target->GetComponent<ZEVO_CarController>();
    if (!car) car = target->GetComponentInParent<ZEVO_CarController>(true);
    if (!car) car = target->GetComponentInChildren<ZEVO_CarController>(true);
    if (car) SetTarget(car);
}

void ZEVO_Camera::RemoveTarget() {
    // The rig may be mounted on a part of the car, so it is detached before the car is let go.
    transform().SetParent(nullptr, true);
    cameraTarget.playerVehicle = nullptr;
}

// Steps to the next mode that is enabled and has what it needs. Third person and truck-trailer are
// accepted unconditionally, so the loop ends even when every optional mode is turned off.
void ZEVO_Camera::ChangeCamera() {
    for (;;) {
        // The counter runs from 0 to 6 and wraps, and moves on for rejected modes too, so an
        // unavailable mode is passed over within the same call.
        cameraSwitchCount = (cameraSwitchCount + 1) % 7;
        const auto mode = static_cast<CameraMode>(cameraSwitchCount);
        bool ok = false;
        switch (mode) {
            case CameraMode::TPS: ok = true; break;
            case CameraMode::FPS: ok = useHoodCameraMode && cameraTarget.HoodCamera(); break;
            case CameraMode::WHEEL: ok = useWheelCameraMode && cameraTarget.WheelCamera(); break;
            case CameraMode::FIXED: ok = useFixedCameraMode && FixedCamera(); break;
            case CameraMode::CINEMATIC: ok = useCinematicCameraMode && CinematicCamera(); break;
            case CameraMode::TOP: ok = useTopCameraMode; break;
            case CameraMode::TRUCKTRAILER: ok = true; break;
        }
        if (ok) {
            cameraMode = mode;
            return;
        }
    }
}

// Just records the wish. Reparenting and the new field of view follow from ResetCamera at the end
// of OnLateFrame.
void ZEVO_Camera::ChangeCamera(CameraMode mode) { cameraMode = mode; }

// Takes effect in the next OnFrame, which switches the camera object on or off to match.
void ZEVO_Camera::ToggleCamera(bool state) { isRendering = state; }

bool ZEVO_Camera::IsCameraActive() {
    rw::Camera* cam = actualCamera.Get();
    return cam && cam->object().activeInHierarchy() && cam->enabled();
}

// Returns the rig to a neutral state and then sets it up for the current cameraMode. The shared
// part must run first, because the mode branches override some of it, such as canTrackNow and the
// rig's parent.
void ZEVO_Camera::ResetCamera() {
    // Tracking is turned off for every mode and turned on again only in the FIXED branch, so the
    // fixed camera stops following once another view is chosen.
    if (ZEVO_FixedCamera* fixed = FixedCamera()) fixed->canTrackNow = false;

    TPSTiltAngle = 0.0f;
    collisionPos = glm::vec3(0.0f);
    collisionRot = Mathf::Identity();
    rw::Camera* cam = actualCamera.Get();
    if (cam) {
        cam->transform().SetLocalPosition(glm::vec3(0.0f));
        cam->transform().SetLocalRotation(Mathf::Identity());
    }
    if (rw::SceneObject* p = pivot.Get()) {
        p->transform().SetLocalPosition(collisionPos);
        p->transform().SetLocalRotation(collisionRot);
    }

    orbitHolding = false;
    // Yaw comes from y and pitch from x: a start rotation of (10, 30, 0) gives orbitX 30 and
    // orbitY 10.
    orbitX = TPSStartRotation.y;
    orbitY = TPSStartRotation.x;
    // The start rotation is used up by one reset, so later resets begin with an orbit of zero,
    // which means no orbit. The limit is on the squared length, so it corresponds to a length of
    // 0.00001.
    if (glm::dot(TPSStartRotation, TPSStartRotation) >= 1e-10f) TPSStartRotation = glm::vec3(0.0f);

    // Only TOP turns orthographic projection on, and it does so each late frame, so clearing it
    // here is enough to leave that mode.
    if (cam) cam->orthographic = false;
    occluded = glm::vec3(0.0f);

    ZEVO_CarController* car = Vehicle();
    switch (cameraMode) {
        case CameraMode::TPS:
            transform().SetParent(nullptr, true);
            targetFieldOfView = TPSMinimumFOV;
            break;
        case CameraMode::FPS:
            if (ZEVO_HoodCamera* hood = cameraTarget.HoodCamera()) {
                // FPS sets nothing but rotation, so this parenting is what keeps the camera at the
                // hood position.
                ParentRig(&hood->transform());
                hood->FixShake();
            }
            targetFieldOfView = hoodCameraFOV;
            break;
        case CameraMode::WHEEL:
            if (ZEVO_WheelCamera* wheel = cameraTarget.WheelCamera()) ParentRig(&wheel->transform());
            targetFieldOfView = wheelCameraFOV;
            break;
        case CameraMode::FIXED:
            if (ZEVO_FixedCamera* fixed = FixedCamera()) {
                ParentRig(&fixed->transform());
                fixed->canTrackNow = true;
            }
            targetFieldOfView = 60.0f;
            break;
        case CameraMode::CINEMATIC:
            if (ZEVO_CinematicCamera* cine = CinematicCamera()) {
                // The pivot has to exist before it can serve as the parent. The rig hangs on it
                // and not on the cinematic camera's own transform.
                cine->EnsurePivot();
                if (rw::SceneObject* cp = cine->pivot.Get()) ParentRig(&cp->transform());
            }
            targetFieldOfView = 30.0f;
            break;
        case CameraMode::TOP:
            transform().SetParent(nullptr, true);
            // In top mode this value is also the goal for the orthographic size, which TOP
            // recomputes from speed.
            targetFieldOfView = minimumOrtSize;
            targetPosition = GetPlayerPosition() + GetPlayerRotation() * glm::vec3(0, 0, 1) * topCameraDistanceOffset;
            transform().SetPosition(GetPlayerPosition());
            break;
        case CameraMode::TRUCKTRAILER:
            transform().SetParent(nullptr, true);
            if (car) {
                ZEVO_TrailerController* towed = car->ConnectedTrailer();
                // A trailer with its own camera numbers wins. Otherwise truck and trailer are
                // measured together over 3 seconds, and without a trailer the truck alone is
                // measured if TPSAutoFocus is on.
                if (towed && towed->manualSetCameraDistanceAndHeight) {
                    TPSDistance = towed->TPSDistance;
                    TPSHeight = towed->TPSHeight;
                } else if (towed) {
                    AutoFocus(&car->transform(), &towed->transform(), 3.0f);
                } else if (TPSAutoFocus) {
                    AutoFocus(&car->transform(), 2.0f);
                }
            }
            targetFieldOfView = TPSMinimumFOV;
            break;
    }
    // Jumps straight to the mode's value, so a switch of view shows no zoom; later changes of the
    // target are eased by OnFrame.
    if (cam) cam->fieldOfView = targetFieldOfView;
}

void ZEVO_Camera::OnDrag(glm::vec2 delta) {
    // Inputs adds mouse movement only when this flag is off, so drag and mouse never both feed the
    // orbit.
    if (!useOrbitOnlyHolding) return;
    const float dt = rw::Time::deltaTime();
    // The speed is in thousandths of a degree per unit of drag: at speed 50, a drag of 20 turns
    // the orbit by 1 degree.
    orbitX += delta.x * orbitXSpeed / 1000.0f;
    orbitY = Mathf::Clamp(orbitY - delta.y * orbitYSpeed / 1000.0f, minOrbitY, maxOrbitY);
    orbitX_Smoothed = orbitX_Smoothed + (orbitX - orbitX_Smoothed) * Mathf::Clamp01(orbitSmooth * dt);
    orbitY_Smoothed = orbitY_Smoothed + (orbitY - orbitY_Smoothed) * Mathf::Clamp01(orbitSmooth * dt);
    // Each drag restarts the two-second wait that must run out before Orbit may reset the angles.
    orbitResetTimer = 2.0f;
}

void ZEVO_Camera::ZEVO_InputManager_OnChangedCamera() { ChangeCamera(); }
void ZEVO_Camera::ZEVO_InputManager_OnLookBackCamera(bool state) { lookBackNow = state; }
void ZEVO_Camera::ZEVO_InputManager_OnHoldOrbitCamera(bool state) { orbitHolding = state; }

// ---------------------------------------------------------------------------
// Auto-focus

rw::RoutineHandle ZEVO_Camera::AutoFocus(float duration) {
    ZEVO_CarController* car = Vehicle();
    if (!car) return {};
    return AutoFocus(&car->transform(), duration);
}

rw::RoutineHandle ZEVO_Camera::AutoFocus(rw::Transform* target, float duration) {
    if (!target) return {};
    // The routine outlives this call, so it holds a reference it can test instead of the raw
    // pointer. A target that is gone measures 0, which ends the routine without a change.
    rw::Ref<rw::SceneObject> body = &target->object();
    return StartRoutine(AutoFocusRoutine(
        [body] { return body ? ZEVO_GetBounds::MaxBoundsExtent(body->transform()) : 0.0f; }, duration));
}

rw::RoutineHandle ZEVO_Camera::AutoFocus(rw::Transform* t1, rw::Transform* t2, float duration) {
    if (!t1 || !t2) return {};
    rw::Ref<rw::SceneObject> a = &t1->object(), b = &t2->object();
    return StartRoutine(AutoFocusRoutine(
        [a, b] {
            // The two extents are added because the vehicles stand one behind the other. Extents
            // of 3 and 5 give 8, hence a distance of 22 and a height of 5.2.
            return (a ? ZEVO_GetBounds::MaxBoundsExtent(a->transform()) : 0.0f) +
                   (b ? ZEVO_GetBounds::MaxBoundsExtent(b->transform()) : 0.0f);
        },
        duration));
}

rw::Routine ZEVO_Camera::AutoFocusRoutine(std::function<float()> measure, float duration) {
    float m = measure();
    if (m <= 0.0f) {
        // A vehicle announced before its children were created has no meshes yet.
        co_await rw::NextFrame();
        m = measure();
    }
    // A target without renderers has no size: the authored distance and height stay.
    if (!(m > 0.0f)) co_return;
    // Read after the possible one-frame wait, so the ease starts from the values in force at that
    // moment.
    const float startDistance = TPSDistance;
    const float startHeight = TPSHeight;
    // Distance and height scale with the largest extent: an extent of 2 gives a distance of 5.5
    // and a height of 1.3.
    const float goalDistance = 2.75f * m;
    const float goalHeight = 0.65f * m;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += rw::Time::deltaTime();
        const float s = Mathf::SmoothStep01(duration > 0.0f ? Mathf::Clamp01(elapsed / duration) : 1.0f);
        TPSDistance = startDistance + (goalDistance - startDistance) * s;
        TPSHeight = startHeight + (goalHeight - startHeight) * s;
        // Leaves before yielding, so the final values are written in the same frame in which the
        // time runs out.
        if (elapsed >= duration) break;
        co_await rw::NextFrame();
    }
    // Sets the exact goal. With a duration of zero or less the loop is skipped and this is the
    // whole effect.
    TPSDistance = goalDistance;
    TPSHeight = goalHeight;
}

// ---------------------------------------------------------------------------
// Life cycle

void ZEVO_Camera::OnCreated() {
    ZEVO_GenericComponent::OnCreated();
    actualCamera = object().GetComponentInChildren<rw::Camera>(true);
    // An assigned pivot is kept. Otherwise a child called Pivot is reused, and only if that is
    // absent is one created at the rig's origin.
    if (!pivot) {
        if (rw::Transform* p = transform().Find("Pivot")) {
            pivot = &p->object();
        } else {
            rw::SceneObject* p2 = rw::SceneObject::Create("Pivot", &transform());
            p2->transform().SetLocalPosition(glm::vec3(0.0f));
            p2->transform().SetLocalRotation(Mathf::Identity());
            pivot = p2;
        }
    }
    // The camera must hang below the pivot, since PivotSettle and TOP move the pivot to shift the
    // view without touching the rig.
    if (rw::Camera* cam = actualCamera.Get())
        if (rw::SceneObject* p = pivot.Get()) cam->transform().SetParent(&p->transform(), true);
}

void ZEVO_Camera::OnEnabled() {
    ZEVO_GenericComponent::OnEnabled();
    ZEVO_SceneManager* sm = ZEVOSceneManager();  // must exist to hear the announcement
    ZEVO_Events::Event_OnZEVOCameraSpawned(this);
    // A camera that arrives after the player vehicle was registered follows it at once.
    if (!Vehicle() && sm)
        if (ZEVO_CarController* player = sm->activePlayerVehicle.Get()) SetTarget(player);
    // The flag keeps repeated enabling from adding the handlers twice, which would make one key
    // press advance two views.
    if (!subscribed_) {
        subscribed_ = true;
        ZEVO_InputManager::OnChangedCamera.Subscribe(this, [this] { ZEVO_InputManager_OnChangedCamera(); });
        ZEVO_InputManager::OnLookBackCamera.Subscribe(this, [this](bool s) { ZEVO_InputManager_OnLookBackCamera(s); });
        ZEVO_InputManager::OnHoldOrbitCamera.Subscribe(this,
                                                       [this](bool s) { ZEVO_InputManager_OnHoldOrbitCamera(s); });
    }
}

void ZEVO_Camera::OnDisabled() {
    ZEVO_GenericComponent::OnDisabled();
    if (subscribed_) {
        // Cleared so that the next OnEnabled subscribes again.
        subscribed_ = false;
        ZEVO_InputManager::OnChangedCamera.UnsubscribeOwner(this);
        ZEVO_InputManager::OnLookBackCamera.UnsubscribeOwner(this);
        ZEVO_InputManager::OnHoldOrbitCamera.UnsubscribeOwner(this);
    }
}

void ZEVO_Camera::Inputs() {
    // The last known inputs are kept if there is no input manager at the moment.
    if (ZEVO_InputManager* hub = ZEVO_InputManager::Instance()) inputs = hub->inputs;
    if (!useOrbitOnlyHolding && inputs) {
        orbitX += inputs->mouseInput.x;
        orbitY -= inputs->mouseInput.y;
    }
    // Clamped outside the branch above, so the limits also apply to a start rotation taken over by
    // ResetCamera.
    orbitY = Mathf::Clamp(orbitY, minOrbitY, maxOrbitY);
    const float k = Mathf::Clamp01(orbitSmooth * rw::Time::deltaTime());
    // The raw angles jump with the input, and the smoothed ones trail behind them. Placement tests
    // the raw value to learn whether an orbit is held and uses the smoothed one as the angle.
    orbitX_Smoothed += (orbitX - orbitX_Smoothed) * k;
    orbitY_Smoothed += (orbitY - orbitY_Smoothed) * k;
}

void ZEVO_Camera::OnFrame() {
    rw::Camera* cam = actualCamera.Get();
    if (cam) {
        rw::SceneObject& camObj = cam->object();
        // Comes before the activity test below, so a camera switched on here is already used in
        // this frame.
        if (isRendering && !camObj.activeSelf()) camObj.SetActive(true);
        else if (!isRendering && camObj.activeSelf()) camObj.SetActive(false);
    }
    ZEVO_CarController* car = Vehicle();
    if (!IsCameraActive() || !car) return;

    Inputs();
    const float dt = rw::Time::deltaTime();
    cam->fieldOfView += (targetFieldOfView - cam->fieldOfView) * Mathf::Clamp01(5.0f * dt);

    if (TPSDynamic) {
        // Created on first need, so a rig that never uses TPSDynamic adds no extra object to the
        // scene.
        if (!TPSAccelerationPoint) {
            rw::SceneObject* p = rw::SceneObject::Create("TPSAccelerationPoint");
            TPSAccelerationPoint = p;
        }
        acceleration_Smoothed = Mathf::SmoothDamp(acceleration_Smoothed, acceleration, accelerationVelocity, 0.3f, dt);
        rw::Transform& pt = TPSAccelerationPoint->transform();
        pt.SetPositionAndRotation(GetPlayerPosition(), GetPlayerRotation());
        // The point lags opposite to the acceleration: a smoothed value of 0.1 forward puts it 0.2
        // behind the car. TPS1 and Chase read that gap.
        pt.SetPosition(pt.position() - pt.rotation() * (2.0f * acceleration_Smoothed));
    } else {
        // Without this, turning TPSDynamic on again would start from an old push.
        acceleration_Smoothed = glm::vec3(0.0f);
    }
}

void ZEVO_Camera::OnPhysicsStep() {
    ZEVO_CarController* car = Vehicle();
    if (!IsCameraActive() || !car || !car->object().activeInHierarchy()) return;
    rw::Rigidbody* rb = car->Rigid();
    if (!rb) return;
    const glm::vec3 v = car->transform().InverseTransformDirection(rb->velocity());
    // This is the change of local velocity per physics step, not divided by the step length.
    acceleration = v - lastVelocity;
    lastVelocity = v;
    // Caps the length at 0.1, so a crash or a sudden stop cannot throw the camera far. Smaller
    // changes pass unaltered.
    if (glm::dot(acceleration, acceleration) > 0.01f) acceleration = glm::normalize(acceleration) * 0.1f;
    acceleration.y = 0.0f;
    // The effect fades with speed and is gone at 200; at 100 the factor is 0.5.
    const float f = 1.0f - Mathf::Clamp01(car->absoluteSpeed() / 200.0f);
    // The sideways part is taken from the velocity itself, not its change, and so is not bound by
    // the cap above: 2 sideways at speed 100 gives 0.04.
    acceleration.x = v.x * 0.04f * f;
    acceleration.z = acceleration.z * 1.75f * f;
}

void ZEVO_Camera::OnLateFrame() {
    ZEVO_CarController* car = Vehicle();
    // The placement methods use the vehicle without testing it again and rely on this check. A
    // time scale of zero leaves the rig where it is.
    if (!IsCameraActive() || !car || !car->object().activeInHierarchy() || !(rw::Time::timeScale() > 0.0f)) return;
    if (!useOcclusion) occluded = glm::vec3(0.0f);

    switch (cameraMode) {
        case CameraMode::TPS:
            // Orbit runs before the placement, which reads the angles and the zero test that Orbit
            // may change.
            if (useOrbitInTPSCameraMode) Orbit();
            if (tPSMode == TPSMode::TPS2) TPS2();
            else TPS1();
            break;
        case CameraMode::FPS:
            if (useOrbitInHoodCameraMode) Orbit();
            FPS();
            break;
        case CameraMode::WHEEL: WHEEL(); break;
        case CameraMode::FIXED: FIXED(); break;
        case CameraMode::CINEMATIC: CINEMATIC(); break;
        case CameraMode::TOP: TOP(); break;
        case CameraMode::TRUCKTRAILER:
            if (useOrbitInTPSCameraMode) Orbit();
            TRUCKTRAILER();
            break;
    }

    // Checked after placement, since the placement methods can change the mode themselves, for
    // example when a trailer is hitched. The reset then follows in the same frame.
    if (cameraMode != lastCameraMode) ResetCamera();
    lastCameraMode = cameraMode;

    if (useAutoChangeCamera) {
        autoChangeCameraTimer += rw::Time::deltaTime();
        // A new view is chosen every 10 seconds of scaled time. As this comes after the mode
        // check, its reset happens in the next late frame.
        if (autoChangeCameraTimer >= 10.0f) {
            autoChangeCameraTimer = 0.0f;
            ChangeCamera();
        }
    } else {
        autoChangeCameraTimer = 0.0f;
    }
}

// ---------------------------------------------------------------------------
// Orbit and common pieces

void ZEVO_Camera::Orbit() {
    const float eps = Mathf::Epsilon;
    const float dt = rw::Time::deltaTime();
    if (std::fabs(orbitX - oldOrbitX) > eps) {
        // When yaw orbiting starts from zero, the angle takes over the rig's present yaw. Chase
        // writes the orbit yaw directly to the rig, so starting near zero would swing the view
        // round to world north.
        if ((cameraMode == CameraMode::TPS || cameraMode == CameraMode::TRUCKTRAILER) && std::fabs(oldOrbitX) < eps &&
            std::fabs(orbitX) > eps) {
            orbitX = orbitX_Smoothed = transform().eulerAngles().y;
        }
        oldOrbitX = orbitX;
        orbitResetTimer = 2.0f;
    }
    if (std::fabs(orbitY - oldOrbitY) > eps) {
        oldOrbitY = orbitY;
        // Any change of either angle restarts the wait, and only frames without a pitch change
        // count it down.
        orbitResetTimer = 2.0f - dt;
    } else if (orbitResetTimer > 0.0f) {
        orbitResetTimer -= dt;
    }
    orbitResetTimer = Mathf::Clamp(orbitResetTimer, 0.0f, 2.0f);
    ZEVO_CarController* car = Vehicle();
    // The orbit lets go only when the car moves at 10 or more and no input has come for about two
    // seconds, so a parked car can be viewed for as long as wanted.
    if (orbitReset && car && car->absoluteSpeed() >= 10.0f && orbitResetTimer <= 0.0f) {
        // Zero also tells TPS1 and Chase that no orbit is held, so they go back to following the
        // car.
        orbitX = 0.0f;
        orbitY = 0.0f;
    }
}

// Works in two stages: the collision offset decays to zero at the given rate, and the pivot chases
// that offset at rate 10, which softens the motion at both ends.
void ZEVO_Camera::PivotSettle(float rate, bool strictlyPositive) {
    const float dt = rw::Time::deltaTime();
    const bool run = strictlyPositive ? dt > 0.0f : dt != 0.0f;
    if (run) {
        collisionPos = EaseV(collisionPos, glm::vec3(0.0f), rate, dt);
        collisionRot = EaseQ(collisionRot, Mathf::Identity(), rate, dt);
    }
    if (rw::SceneObject* p = pivot.Get()) {
        rw::Transform& t = p->transform();
        t.SetLocalPosition(EaseV(t.localPosition(), collisionPos, 10.0f, dt));
        t.SetLocalRotation(EaseQ(t.localRotation(), collisionRot, 10.0f, dt));
    }
}

void ZEVO_Camera::Occlusion() {
    if (!useOcclusion) return;
    // A zero vector means a clear view. The sweep ends at the rig's present position, so the rig
    // must be placed before this is called.
    occluded = OccludeRay();
    if (occluded != glm::vec3(0.0f)) transform().SetPosition(occluded);
}

void ZEVO_Camera::FinalRotation(float accelerationPitch) {
    // Must follow the saving of TPSLastRotation. Otherwise the tilt and pitch would enter the next
    // frame's starting rotation and add up.
    transform().SetRotation(transform().rotation() *
                            Mathf::Euler(TPSPitch + accelerationPitch, 0.0f, TPSYaw + TPSTiltAngle));
}

void ZEVO_Camera::Shake() {
    if (!TPSShake) return;
    ZEVO_CarController* car = Vehicle();
    // The strength grows with speed up to 260, where it reaches 0.1; at 130 it is 0.05.
    const float k = Mathf::Clamp01((car ? car->absoluteSpeed() : 0.0f) / 260.0f) * 0.1f;
    const float t = rw::Time::time();
    // Three different paths through the noise keep the sideways, vertical and roll movements from
    // running in step. Subtracting 0.5 centres them on zero.
    const float r1 = Mathf::PerlinNoise(3.0f * t, 0.0f);
    const float r2 = Mathf::PerlinNoise(0.0f, 3.0f * t);
    const float r3 = Mathf::PerlinNoise(3.0f * t, 3.0f * t);
    rw::Transform& rig = transform();
    rig.SetPosition(rig.position() + rig.right() * ((r1 - 0.5f) * k) + rig.up() * ((r2 - 0.5f) * k));
    rig.SetRotation(rig.rotation() * Mathf::Euler(0.0f, 0.0f, 4.0f * k * (r3 - 0.5f)));
}

rw::Transform* ZEVO_Camera::ConnectedTrailerTransform() {
    ZEVO_CarController* car = Vehicle();
    if (!car) return nullptr;
    rw::Rigidbody* body = car->ConnectedTrailerBody();
    // A trailer whose object is inactive counts as not connected, which sends TRUCKTRAILER back to
    // the normal chase view.
    if (!body || !body->object().activeInHierarchy()) return nullptr;
    return &body->transform();
}

glm::vec3 ZEVO_Camera::TrailerCenter() {
    ZEVO_CarController* car = Vehicle();
    ZEVO_TrailerController* trailer = car ? car->ConnectedTrailer() : nullptr;
    return trailer ? trailer->CenterPosition() : glm::vec3(0.0f);
}

// Returns true when the mode has just changed. The caller then skips its own placement, and
// OnLateFrame's reset picks the distance for the trailer.
bool ZEVO_Camera::TrailerHandOver() {
    if (cameraMode != CameraMode::TRUCKTRAILER && ConnectedTrailerTransform()) {
        cameraMode = CameraMode::TRUCKTRAILER;
        return true;
    }
    return false;
}

// Sideways speed of the vehicle in its own frame, m/s.
static float SidewaysSpeed(ZEVO_CarController* car) {
    rw::Rigidbody* rb = car->Rigid();
    if (!rb) return 0.0f;
    return car->transform().InverseTransformDirection(rb->velocity()).x;
}

// ---------------------------------------------------------------------------
// Placement modes

void ZEVO_Camera::TPS1() {
    if (TrailerHandOver()) return;
    ZEVO_CarController* car = Vehicle();
    const float dt = rw::Time::deltaTime();
    rw::Transform& rig = transform();
    // Starts from last frame's rotation before tilt and shake, so the smoothing does not chase its
    // own effects.
    rig.SetRotation(TPSLastRotation);

    const bool facingForward = !lookBackNow && (!TPSAutoReverse || car->direction == 1);
    const float yawOffset = facingForward ? 0.0f : 180.0f;

    float d = lookBackNow ? 1.0f : TPSRotationDamping;
    // The first second is left out, so a car that has not yet touched the ground after the start
    // does not count as falling.
    if (TPSFreeFall && rw::Time::time() >= 1.0f && !car->IsGrounded()) d = -10.0f;
    // Turns damping into a smoothing time: 0.7 gives 0.3 s, looking back gives 0 and so an almost
    // immediate turn, and free fall gives 11 s, so the view hardly turns in the air.
    const float smooth = 1.0f - d;

    const glm::vec3 rigE = Mathf::EulerAngles(rig.rotation());
    const glm::vec3 carE = Mathf::EulerAngles(car->transform().rotation());

    float pitch = 0.0f;
    if (TPSLockX) {
        // Seen from the front, the car's slope runs the other way, so the pitch changes sign.
        const float target = facingForward ? carE.x : -carE.x;
        pitch = Mathf::SmoothDampAngle(rigE.x, target, xVelocity, smooth, dt);
    }
    // The call also updates yVelocity, so it must run at most once per frame; the lambda delays it
    // until a branch needs it.
    auto followingYaw = [&] { return Mathf::SmoothDampAngle(rigE.y, carE.y + yawOffset, yVelocity, smooth, dt); };
    float yaw = 0.0f;
    if (useOrbitInTPSCameraMode) {
        if (orbitY != 0.0f) pitch = orbitY_Smoothed;
        // With the yaw locked, the orbit angle is relative to the car's heading; unlocked, it is a
        // world angle. The short time of 0.025 s keeps the orbit close to the hand.
        if (TPSLockY) {
            yaw = orbitX == 0.0f ? followingYaw()
                                 : Mathf::SmoothDampAngle(rigE.y, carE.y + orbitX_Smoothed, yVelocity, 0.025f, dt);
        } else {
            yaw = orbitX == 0.0f ? 0.0f : Mathf::SmoothDampAngle(rigE.y, orbitX_Smoothed, yVelocity, 0.025f, dt);
        }
    } else {
        yaw = TPSLockY ? followingYaw() : 0.0f;
    }
    const float roll = TPSLockZ ? Mathf::SmoothDampAngle(rigE.z, carE.z, zVelocity, smooth, dt) : 0.0f;
    // Leaves before anything is stored. A bad angle written into TPSLastRotation would return in
    // every later frame.
    if (!std::isfinite(pitch) || !std::isfinite(yaw) || !std::isfinite(roll)) return;

    const glm::quat q = Mathf::Euler(pitch, yaw, roll);
    float p = 0.0f;
    if (TPSDynamic && TPSAccelerationPoint) {
        const glm::vec3 local =
            glm::inverse(GetPlayerRotation()) * (TPSAccelerationPoint->transform().position() - GetPlayerPosition());
        // With a physics step of 0.02 s this makes 10 degrees per metre, so a point 0.2 m behind
        // the car gives -2 degrees of pitch.
        p = local.z * rw::Time::fixedDeltaTime() * 500.0f;
    }
    // The distance runs back along the view, the offset turns with the car, and the height is
    // along world up, so a car on its side does not move the camera sideways.
    rig.SetPositionAndRotation(GetPlayerPosition() + q * glm::vec3(0, 0, -TPSDistance) +
                                   GetPlayerRotation() * TPSOffset + glm::vec3(0, 1, 0) * TPSHeight,
                               q);
    PivotSettle(5.0f, false);
    targetFieldOfView = TPSMinimumFOV + (TPSMaximumFOV - TPSMinimumFOV) * std::min(car->absoluteSpeed() / 360.0f, 1.0f);
    const float c = Mathf::Clamp(SidewaysSpeed(car), -1.0f, 1.0f);
    // Multiplying by the absolute value squares the speed but keeps its sign, so slight sliding
    // barely tilts the view: 0.5 counts as 0.25.
    TPSTiltAngle = TPSTiltMaximum * (c * std::fabs(c) / 250.0f) * TPSTiltMultiplier;
    // The order matters here: Occlusion moves the placed rig, the bare rotation is saved, and only
    // then are tilt and shake laid on top.
    Occlusion();
    TPSLastRotation = rig.rotation();
    FinalRotation(p);
    Shake();
}

void ZEVO_Camera::TPS2() {
    if (TrailerHandOver()) return;
    ZEVO_CarController* car = Vehicle();
    transform().SetRotation(TPSLastRotation);

    const float s = ChaseSign(car);
    const glm::vec3 fwd = car->transform().forward();
    glm::vec3 L = fwd * s;
    bool drift = false;
    // One wheel in drift mode is enough to switch the view direction.
    for (const auto& w : car->AllWheelColliders())
        if (w && w->driftMode) drift = true;
    if (drift) {
        glm::vec3 v(0.0f);
        if (rw::Rigidbody* rb = car->Rigid()) v = rb->velocity();
        glm::vec3 local = car->transform().InverseTransformDirection(v);
        local.y = 0.0f;
        // The vertical part is removed in the car's own frame. The added forward vector keeps the
        // direction defined when the car stands still.
        const glm::vec3 W = car->transform().TransformDirection(local) + fwd * s;
        // The slide direction gains weight with speed: at 50 it is half blended in, and from 100
        // on it is used fully.
        L = L + (W - L) * Mathf::Clamp01(car->absoluteSpeed() / 100.0f);
    }
    Chase(car, L, GetPlayerPosition(), 5.0f);
}

void ZEVO_Camera::TRUCKTRAILER() {
    ZEVO_CarController* car = Vehicle();
    if (!ConnectedTrailerTransform()) {
        // The trailer is gone, so the target is set anew to measure the truck alone if
        // TPSAutoFocus is on. The mode changes after that, and OnLateFrame then resets for the
        // third-person view.
        SetTarget(car);
        cameraMode = CameraMode::TPS;
        return;
    }
    transform().SetRotation(TPSLastRotation);
    const glm::vec3 L = car->transform().forward() * ChaseSign(car);
    // Aims between truck and trailer: with the truck at z 0 and the trailer's centre at z -8, the
    // rig circles z -4.
    const glm::vec3 mid = (car->transform().position() + TrailerCenter()) * 0.5f;
    Chase(car, L, mid, 10.0f);
}

float ZEVO_Camera::ChaseSign(const ZEVO_CarController* car) const {
    float s = TPSAutoReverse ? static_cast<float>(car->direction) : 1.0f;
    // Looking back flips whatever reversing has chosen, so doing both at once, with direction -1,
    // gives the forward view again.
    if (lookBackNow) s = -s;
    return s;
}

// Shared placement of TPS2 and TRUCKTRAILER: turns the rig toward the look direction, then backs
// it off from the centre along the rig's own forward axis. The caller must have restored
// TPSLastRotation first.
void ZEVO_Camera::Chase(ZEVO_CarController* car, const glm::vec3& look, const glm::vec3& centre, float settleRate) {
    const float dt = rw::Time::deltaTime();
    rw::Transform& rig = transform();
    const glm::vec3 lookE = Mathf::EulerAngles(Mathf::LookRotation(look, glm::vec3(0, 1, 0)));
    const glm::vec3 rigE = Mathf::EulerAngles(rig.rotation());
    // An unlocked pitch or yaw keeps the rig's present angle here, whereas TPS1 sets it to zero.
    const float pitch = TPSLockX ? lookE.x : rigE.x;
    const float yaw = TPSLockY ? lookE.y : rigE.y;
    const float roll = TPSLockZ ? Mathf::EulerAngles(car->transform().rotation()).z : 0.0f;

    const bool airborne = TPSFreeFall && rw::Time::time() >= 1.0f && !car->IsGrounded();
    // A factor of 0 in the air stops the turning altogether. On the ground, damping 0.5 with dt
    // 0.02 covers 5% of the remaining angle per frame.
    const float d = airborne ? 0.0f : TPSRotationDamping * 0.5f;
    rig.SetRotation(Mathf::Slerp(rig.rotation(), Mathf::Euler(pitch, yaw, roll), Mathf::Clamp01(10.0f * d * dt)));

    if (useOrbitInTPSCameraMode) {
        glm::vec3 e = Mathf::EulerAngles(rig.rotation());
        // Each axis is replaced only while its own orbit angle is not zero, so a pure yaw orbit
        // keeps the following pitch. The yaw is a world angle.
        if (orbitY != 0.0f) e.x = orbitY_Smoothed;
        if (orbitX != 0.0f) e.y = orbitX_Smoothed;
        const bool orbiting = std::fabs(orbitX) > Mathf::Epsilon || std::fabs(orbitY) > Mathf::Epsilon;
        if (orbiting) {
            e.z = 0.0f;
            rig.SetRotation(Mathf::Euler(e));
        }
    }

    // In free fall the offset shrinks to zero, which centres the view on the car. It returns at
    // half that rate after landing.
    if (TPSFreeFall && rw::Time::time() >= 1.0f) {
        _TPSOffset =
            car->IsGrounded() ? EaseV(_TPSOffset, TPSOffset, 5.0f, dt) : EaseV(_TPSOffset, glm::vec3(0.0f), 10.0f, dt);
    } else {
        _TPSOffset = EaseV(_TPSOffset, TPSOffset, 5.0f, dt);
    }

    glm::vec3 P =
        centre + GetPlayerRotation() * _TPSOffset - rig.forward() * TPSDistance + glm::vec3(0, 1, 0) * TPSHeight;
    float p = 0.0f;
    if (TPSDynamic && TPSAccelerationPoint) {
        const glm::vec3 point = TPSAccelerationPoint->transform().position();
        // With a step of 0.02 s the factor is 1, so the camera shifts by the full lag of the
        // acceleration point, and the pitch below comes to 6 degrees per metre.
        P -= (GetPlayerPosition() - point) * rw::Time::fixedDeltaTime() * 50.0f;
        p = (glm::inverse(GetPlayerRotation()) * (point - GetPlayerPosition())).z * rw::Time::fixedDeltaTime() * 300.0f;
    }
    rig.SetPosition(P);

    Occlusion();
    PivotSettle(settleRate, true);
    TPSLastRotation = rig.rotation();
    // Sideways speed counts up to 10 m/s, so the tilt reaches at most 0.4 of TPSTiltMaximum times
    // the multiplier.
    TPSTiltAngle = TPSTiltMaximum * (Mathf::Clamp(SidewaysSpeed(car), -10.0f, 10.0f) * 0.04f) * TPSTiltMultiplier;
    FinalRotation(p);
    Shake();
    targetFieldOfView = TPSMinimumFOV + (TPSMaximumFOV - TPSMinimumFOV) * std::min(car->absoluteSpeed() / 260.0f, 1.0f);
}

void ZEVO_Camera::FPS() {
    const glm::quat vr = GetPlayerRotation();
    // Position is left alone, because the rig is a child of the hood camera; the orbit angles are
    // relative to the car.
    transform().SetRotation(useOrbitInHoodCameraMode ? vr * Mathf::Euler(orbitY_Smoothed, orbitX_Smoothed, 0.0f) : vr);
}

void ZEVO_Camera::WHEEL() {
    // The wheel view has no room to move closer, so a blocked line of sight switches to third
    // person instead.
    if (useOcclusion && OccludeRay() != glm::vec3(0.0f)) cameraMode = CameraMode::TPS;
}

void ZEVO_Camera::FIXED() {
    ZEVO_FixedCamera* fixed = FixedCamera();
    if (!fixed) return;
    // Detached so that it does not ride along with whatever it was placed under.
    if (fixed->transform().parent()) fixed->transform().SetParent(nullptr, true);
    if (useOcclusion) {
        const glm::vec3 o = OccludeRay();
        // Moves the fixed camera itself and not the rig, which hangs below it and follows.
        if (o != glm::vec3(0.0f)) fixed->transform().SetPosition(o);
    }
}

void ZEVO_Camera::CINEMATIC() {
    ZEVO_CinematicCamera* cine = CinematicCamera();
    if (!cine) return;
    if (cine->transform().parent()) cine->transform().SetParent(nullptr, true);
    // Copied each frame so that zooming by the cinematic camera reaches the eased field of view.
    targetFieldOfView = cine->targetFOV;
    if (useOcclusion && OccludeRay() != glm::vec3(0.0f)) cameraMode = CameraMode::TPS;
}

void ZEVO_Camera::TOP() {
    ZEVO_CarController* car = Vehicle();
    const float dt = rw::Time::deltaTime();
    rw::Camera* cam = actualCamera.Get();
    if (cam) cam->orthographic = useOrthoForTopCamera;
    const float f = Mathf::Clamp01(car->absoluteSpeed() / 100.0f);
    // Shifts the view ahead of the car as it gets faster: with a maximum of 10, speed 50 moves it
    // 5 forward.
    topCameraDistanceOffset = maximumZDistanceOffset * f;
    targetFieldOfView = minimumOrtSize + (maximumOrtSize - minimumOrtSize) * f;
    if (cam) cam->orthographicSize += (targetFieldOfView - cam->orthographicSize) * Mathf::Clamp01(3.0f * dt);
    targetPosition = GetPlayerPosition() + GetPlayerRotation() * glm::vec3(0, 0, 1) * topCameraDistanceOffset;
    rw::Transform& rig = transform();
    rig.SetPosition(EaseV(rig.position(), targetPosition, 15.0f, dt));
    rig.SetRotation(TurnToward(rig.rotation(), Mathf::Euler(topCameraAngle), 15.0f, dt));
    // The rig stays at the ground target, and the pivot is pulled back along the tilted view axis.
    // ResetCamera puts the pivot back to zero when the mode changes.
    if (rw::SceneObject* p = pivot.Get()) p->transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, -topCameraDistance));
}

// ---------------------------------------------------------------------------
// Occlusion

int ZEVO_Camera::OcclusionMask() {
    ZEVO_Settings* settings = ZEVOSettings();
    // The layer lookups by name are repeated only when the settings object or the authored mask
    // has changed since the last call.
    if (occlusionMaskResolved_ && occlusionMaskSettings_ == settings && occlusionMaskAuthored_ == occlusionLayerMask)
        return occlusionMask_;
    int mask = occlusionLayerMask;
    if (settings) {
        for (const std::string* name :
             {&settings->ZEVOLayer, &settings->ZEVOPropLayer, &settings->ZEVODetachablePartLayer}) {
            const int layer = rw::Layers::NameToLayer(*name);
            // An unknown layer name gives a negative index, which must not be used as a shift.
            // Layer 8, for example, clears the bit with value 256.
            if (layer >= 0) mask &= ~(1 << layer);
        }
    }
    occlusionMaskSettings_ = settings;
    occlusionMaskAuthored_ = occlusionLayerMask;
    occlusionMask_ = mask;
    occlusionMaskResolved_ = true;
    return mask;
}

glm::vec3 ZEVO_Camera::OccludeRay() {
    ZEVO_CarController* car = Vehicle();
    // The sweep passes over the car's own body and starts a sphere's radius (and a
    // little) above the target point along the car's up, clear of the ground under it.
    constexpr float kRadius = 0.2f;  // m
    glm::vec3 o = GetPlayerPosition();
    if (car) o += car->transform().up() * (kRadius + 0.05f);
    const glm::vec3 d = transform().position() - o;
    const float len = glm::length(d);
    // Prevents a division by almost zero below and reports a clear view when the camera sits at
    // the target point.
    if (len < 0.01f) return glm::vec3(0.0f);
    // The sweep looks for walls and other cars between the car and the camera: the world as
    // the last step left it will do.
    const rw::Physics::LastStepQueries lastStep;
    const std::vector<rw::RaycastHit> hits =
        rw::Physics::SphereCastAll(o, kRadius, d / len, len, OcclusionMask(), rw::QueryTriggerInteraction::UseGlobal,
                                   car ? car->Rigid() : nullptr, car ? &car->transform() : nullptr);
    for (const rw::RaycastHit& h : hits) {  // nearest first
        rw::Collider* c = h.collider.Get();
        // Triggers are no obstacle to sight, even if the global query setting reports them.
        if (!c || c->isTrigger) continue;
        // Covers colliders on the car and on its children, so the car never blocks its own view.
        if (car && (&c->object() == &car->object() || c->transform().IsChildOf(car->transform()))) continue;
        // Gives the centre of the sphere at the moment of contact, so the camera stops 0.2 m off
        // the surface and not inside it.
        return h.point + h.normal * kRadius;
    }
    return glm::vec3(0.0f);
}
