// The on-foot character controllers on the engine's capsule character
// controller: first person (the body turns, a child camera pitches), third
// person, and the third-person follow camera.
#pragma once

#include <glm/glm.hpp>

#include "control/shared/QHX_Inputs.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"

namespace qhx_detail {
// A rotation about the world up axis only, facing along the direction's
// horizontal part; false for a zero, non-finite or vertical direction.
bool LevelFacing(const glm::vec3& direction, glm::quat& out);
}  // namespace qhx_detail

class QHX_FPSCharacterController : public rw::Component {
    RW_TYPE(QHX_FPSCharacterController, rw::Component)
public:
    QHX_InputsRef inputs;              // the manager's record, taken every frame
    rw::Ref<rw::Camera> playerCamera;  // first camera among the children
    bool canControl = true;
    rw::Ref<rw::CharacterController> characterController;  // on the same object
    float moveSpeed = 5.0f;                                // m/s
    float gravity = -9.81f;                                // m/s²
    float lookSensitivity = 2.0f;
    float maxLookAngle = 90.0f;  // degrees
    glm::vec2 moveInput{0.0f};
    glm::vec2 lookInput{0.0f};
    float xRotation = 0.0f;         // camera pitch, degrees
    float verticalVelocity = 0.0f;  // m/s

    void OnCreated() override;
    void OnFrame() override;
    // Face along a direction, level, camera straight ahead (engine message "FaceTargetForward").
    void FaceTargetForward(glm::vec3 direction);
};

class QHX_TPSCharacterController : public rw::Component {
    RW_TYPE(QHX_TPSCharacterController, rw::Component)
public:
    QHX_InputsRef inputs;
    rw::Ref<rw::Camera> playerCamera;  // authored; not used by the controller
    rw::Ref<rw::CharacterController> characterController;
    bool canControl = true;
    glm::vec2 moveInput{0.0f};
    glm::vec2 lookInput{0.0f};
    float lookSensitivity = 2.0f;
    float moveSpeed = 5.0f;        // m/s
    float gravity = -9.81f;        // m/s²
    float rotationSpeed = 180.0f;  // degrees per second per unit of look input
    glm::vec3 velocity{0.0f};      // m/s
    float verticalSpeed = 0.0f;    // m/s

    void OnCreated() override;
    void OnFrame() override;
    // Face along a direction, level (engine message "FaceTargetForward").
    void FaceTargetForward(glm::vec3 direction);
};

class QHX_TPSCameraController : public rw::Component {
    RW_TYPE(QHX_TPSCameraController, rw::Component)
public:
    rw::Ref<QHX_TPSCharacterController> target;  // the character followed
    glm::vec3 offset{0.0f, 5.0f, -10.0f};        // m, in the pitched frame of the target
    float minYAngle = -30.0f;                    // degrees
    float maxYAngle = 60.0f;                     // degrees
    float currentY = 0.0f;                       // current pitch, degrees

    void OnEnabled() override;
    void OnLateFrame() override;
};
