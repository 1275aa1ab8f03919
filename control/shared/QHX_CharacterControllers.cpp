/*
 * Moves and turns the on-foot character and places the third-person camera. Each frame a character
 * controller takes the input manager's record, reduces it to move and look values, and applies
 * these with gravity to the capsule. The camera follows in its late frame: it reads the
 * character's rotation and lookInput, so the yaw comes from the body while the pitch is kept in
 * the camera. Without control the inputs are zero, but gravity goes on working.
 */
#include "control/shared/QHX_CharacterControllers.hpp"

#include <algorithm>
#include <cmath>

#include "control/shared/QHX_EnterExitSettings.hpp"
#include "control/shared/QHX_InputManager.hpp"
#include "control/shared/QHX_MobileCharacterController.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"

RW_REGISTER(QHX_FPSCharacterController, t) {
    t.Field("canControl", &QHX_FPSCharacterController::canControl);
    t.Field("moveSpeed", &QHX_FPSCharacterController::moveSpeed);
    t.Field("gravity", &QHX_FPSCharacterController::gravity);
    t.Field("lookSensitivity", &QHX_FPSCharacterController::lookSensitivity);
    t.Field("maxLookAngle", &QHX_FPSCharacterController::maxLookAngle);
    t.Method("FaceTargetForward", &QHX_FPSCharacterController::FaceTargetForward);
}

RW_REGISTER(QHX_TPSCharacterController, t) {
    t.Field("playerCamera", &QHX_TPSCharacterController::playerCamera);
    t.Field("canControl", &QHX_TPSCharacterController::canControl);
    t.Field("lookSensitivity", &QHX_TPSCharacterController::lookSensitivity);
    t.Field("moveSpeed", &QHX_TPSCharacterController::moveSpeed);
    t.Field("gravity", &QHX_TPSCharacterController::gravity);
    t.Field("rotationSpeed", &QHX_TPSCharacterController::rotationSpeed);
    t.Method("FaceTargetForward", &QHX_TPSCharacterController::FaceTargetForward);
}

RW_REGISTER(QHX_TPSCameraController, t) {
    t.Field("target", &QHX_TPSCameraController::target);
    t.Field("offset", &QHX_TPSCameraController::offset);
    t.Field("minYAngle", &QHX_TPSCameraController::minYAngle);
    t.Field("maxYAngle", &QHX_TPSCameraController::maxYAngle);
}

namespace qhx_detail {
// Leaves out untouched on failure, so callers must test the result before using it.
bool LevelFacing(const glm::vec3& direction, glm::quat& out) {
    const glm::vec2 flat(direction.x, direction.z);
    const float len = glm::length(flat);
    if (!std::isfinite(len) || len < 1e-5f) return false;
    // The height is ignored: a direction of (1, 5, 1) gives atan2(1, 1), a yaw of 45 degrees, and
    // (1, 0, 0) gives 90.
    const float yaw = std::atan2(flat.x, flat.y);  // +Z forward, +X right
    out = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
    return true;
}
}  // namespace qhx_detail

namespace {
// Fill move and look from the record or the touch joysticks; zero without control.
void ReadControls(const QHX_InputsRef& inputs, bool canControl, float sensitivity, glm::vec2& move, glm::vec2& look) {
    // Sensitivity scales the look only; move is passed on as read.
    if (!canControl) {
        move = look = glm::vec2(0.0f);
        return;
    }
    // Touch mode takes precedence: while it is on, the manager's record is ignored even if there
    // is one.
    auto settings = QHX_EnterExitSettings::Instance();
    glm::vec2 source(0.0f);
    if (settings && settings->mobileController) {
        move = QHX_MobileCharacterController::move;
        source = QHX_MobileCharacterController::mouse;
    } else if (inputs) {
        move = glm::vec2(inputs->horizonalInput, inputs->verticalInput);
        source = inputs->aim;
    } else {
        // source is still zero here, so a missing record stops the look as well as the move.
        move = glm::vec2(0.0f);
    }
    look = source * sensitivity;
}

// Null without a manager, which ReadControls treats as no input.
QHX_InputsRef ManagerRecord() {
    QHX_InputManager* m = QHX_InputManager::Instance();
    return m ? m->inputs : nullptr;
}
}  // namespace

// ---------------------------------------------------------------------------
// First person

void QHX_FPSCharacterController::OnCreated() {
    playerCamera = object().GetComponentInChildren<rw::Camera>(true);
    characterController = GetComponent<rw::CharacterController>();
}

void QHX_FPSCharacterController::OnFrame() {
    inputs = ManagerRecord();
    ReadControls(inputs, canControl, lookSensitivity, moveInput, lookInput);

    // Look: the body turns by the look input times the sensitivity again, per frame.
    transform().Rotate(glm::vec3(0.0f, lookInput.x * lookSensitivity, 0.0f), rw::Space::World);
    // A positive pitch about +X tips the view down, hence the subtraction. With a sensitivity of
    // 2, an aim of 1 becomes a lookInput of 2 and then 4 degrees of pitch.
    xRotation = std::clamp(xRotation - lookInput.y * lookSensitivity, -maxLookAngle, maxLookAngle);
    if (rw::Camera* cam = playerCamera.Get())
        cam->transform().SetLocalRotation(glm::angleAxis(glm::radians(xRotation), glm::vec3(1, 0, 0)));

    rw::CharacterController* cc = characterController.Get();
    if (!cc) return;
    const float dt = rw::Time::deltaTime();
    // Standing on the ground would otherwise add up fall speed frame after frame, to be released
    // at the next ledge. The small downward speed keeps the capsule pressed to the ground; an
    // upward speed is left alone.
    if (cc->isGrounded() && verticalVelocity < 0.0f) verticalVelocity = -2.0f;
    verticalVelocity += gravity * dt;
    const glm::vec3 planar = (transform().right() * moveInput.x + transform().forward() * moveInput.y) * moveSpeed * dt;
    // dt enters the fall twice: once to turn gravity into speed, and here to turn speed into
    // distance.
    cc->Move(planar + glm::vec3(0.0f, verticalVelocity * dt, 0.0f));
}

void QHX_FPSCharacterController::FaceTargetForward(glm::vec3 direction) {
    glm::quat level;
    // A zero or vertical direction has no heading: keep the current yaw.
    if (qhx_detail::LevelFacing(direction, level)) transform().SetRotation(level);
    else if (qhx_detail::LevelFacing(transform().forward(), level)) transform().SetRotation(level);
    // Must be cleared along with the camera's rotation, or the next OnFrame would put the old
    // pitch back.
    xRotation = 0.0f;
    if (rw::Camera* cam = playerCamera.Get()) cam->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
}

// ---------------------------------------------------------------------------
// Third person

void QHX_TPSCharacterController::OnCreated() { characterController = GetComponent<rw::CharacterController>(); }

void QHX_TPSCharacterController::OnFrame() {
    inputs = ManagerRecord();
    ReadControls(inputs, canControl, lookSensitivity, moveInput, lookInput);
    const float dt = rw::Time::deltaTime();
    if (rw::CharacterController* cc = characterController.Get()) {
        const glm::vec3 dir = transform().TransformDirection(glm::vec3(moveInput.x, 0.0f, moveInput.y));
        // Pinned to -1 on the ground and accumulating only in the air: at 0.02 s per frame the
        // first airborne frame gives -1 - 0.196 = -1.196 m/s.
        verticalSpeed = cc->isGrounded() ? -1.0f : verticalSpeed + gravity * dt;
        // dir.y is dropped, so a tilted body cannot turn walking input into climbing or sinking.
        velocity = glm::vec3(dir.x * moveSpeed, verticalSpeed, dir.z * moveSpeed);
        cc->Move(velocity * dt);
    }
    // Turning comes after the move, so this frame's step still uses the old heading. Unlike the
    // first-person turn, it is scaled by dt.
    transform().Rotate(glm::vec3(0.0f, lookInput.x * rotationSpeed * dt, 0.0f), rw::Space::World);
}

void QHX_TPSCharacterController::FaceTargetForward(glm::vec3 direction) {
    glm::quat level;
    // If the direction has no heading, the body keeps its own heading but is made level; if that
    // is vertical too, the rotation stays.
    if (qhx_detail::LevelFacing(direction, level)) transform().SetRotation(level);
    else if (qhx_detail::LevelFacing(transform().forward(), level)) transform().SetRotation(level);
    // The camera reads lookInput in its late frame, so a leftover value would still pitch the view
    // after the turn.
    lookInput = glm::vec2(0.0f);
}

// ---------------------------------------------------------------------------
// Third-person camera

namespace {
// Brings the angle into a range the pitch limits can work with: 350 becomes -10. Left at 350, it
// would be clamped to maxYAngle, 60 by default.
float SignedPitch(const glm::quat& q) {
    float x = rw::Mathf::EulerAngles(q).x;
    return x > 180.0f ? x - 360.0f : x;
}
}  // namespace

void QHX_TPSCameraController::OnEnabled() {
    // The search replaces a target set earlier, and the pitch then starts from the character's
    // rotation rather than the camera's.
    target = rw::FindObjectOfType<QHX_TPSCharacterController>();
    if (QHX_TPSCharacterController* t = target.Get()) {
        currentY = SignedPitch(t->transform().rotation());
    } else {
        currentY = SignedPitch(transform().rotation());
        rw::Log::Info("Target couldn't found on " + object().name() + "!");
    }
}

void QHX_TPSCameraController::OnLateFrame() {
    QHX_TPSCharacterController* t = target.Get();
    if (!t) {
        rw::Log::Info("Target couldn't found on " + object().name() + "!");
        return;
    }
    // Looking up lowers the pitch and so the camera. lookInput already includes the character's
    // sensitivity. With the default limits, 58 and a look of -4 would give 62 and stops at 60.
    currentY = std::clamp(currentY - t->lookInput.y, minYAngle, maxYAngle);
    // The pitch is applied inside the body's rotation, so the offset swings around the character.
    // For an unrotated target and the default offset, a pitch of 30 degrees puts the camera about
    // 9.33 m above and 6.16 m behind it.
    const glm::quat frame = t->transform().rotation() * glm::angleAxis(glm::radians(currentY), glm::vec3(1, 0, 0));
    const glm::vec3 p = t->transform().position();
    transform().SetPosition(p + frame * offset);
    // Aims from the new position, so it has to follow SetPosition.
    transform().LookAt(p);
}
