// The body-tilt add-on: the visible body pitches and rolls with the vehicle's
// own rotation. The body meshes (the tilt targets) hang under a pivot whose
// local rotation follows the rigid body's angular velocity every frame; their
// colliders are copied onto holders outside the pivot, so the tilt is purely
// visual and never moves a collider.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "vehicle/Base/ZEVO_Component.hpp"

namespace rw {
class Collider;
}

class ZEVO_BodyTilt : public ZEVO_Component {
    RW_TYPE(ZEVO_BodyTilt, ZEVO_Component)
public:
    ZEVO_BodyTilt();
    ~ZEVO_BodyTilt() override;

    std::vector<rw::Ref<rw::SceneObject>> tiltTargets;  // the objects that tilt (body meshes)
    float maxTiltAngle = 7.0f;                          // degrees of roll; the pitch limit is half of it
    float forwardTiltMultiplier = 5.0f;                 // pitch gain
    float sidewaysTiltMultiplier = 5.0f;                // roll gain
    float tiltSmoothSpeed = 5.0f;                       // 1/s; 0 or less: no smoothing
    glm::vec3 _currentTiltEuler{0.0f};                  // degrees (x pitch, z roll)

    // The pivot "TiltRoot" under this object, created on first use.
    rw::Transform* _tiltRoot();

    void OnStarted() override;
    void OnFrame() override;
    // Pitch and roll targets (degrees) for a local angular velocity and the sign of travel.
    glm::vec2 TiltTargets(const glm::vec3& localAngularVelocity, bool drivingBackward) const;

    void TransferCollidersFromTiltTargets();
    void TransferCollidersRecursively(rw::Transform* current, rw::Transform* colliderContainer);
    void TransferSingleCollider(rw::Collider* sourceCollider, rw::Transform* colliderContainer);
    void DuplicateCollider(rw::Collider* source, rw::SceneObject* destinationObj);
    void SetLayers();
    void Reload() override {}

protected:
    void RegisterInto(ZEVO_CarController& root) override;

private:
    rw::Ref<rw::SceneObject> _tiltRootInstance;
};
