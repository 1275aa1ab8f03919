/*
 * Circles a target at a set distance and pitch: enabling takes the starting yaw from the camera's
 * pose, and each late frame advances that yaw and rebuilds the whole pose from it.
 */
#include "control/Camera/ZEVO_CameraCarSelection.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"

using rw::Mathf;

RW_REGISTER(ZEVO_CameraCarSelection, t) {
    t.Field("target", &ZEVO_CameraCarSelection::target);
    t.Field("distance", &ZEVO_CameraCarSelection::distance);
    t.Field("speed", &ZEVO_CameraCarSelection::speed);
    t.Field("angle", &ZEVO_CameraCarSelection::angle);
}

void ZEVO_CameraCarSelection::OnEnabled() {
    rw::Transform& self = transform();
    if (rw::SceneObject* t = target.Get()) {
        self.SetPosition(t->transform().position());
        self.Translate(glm::vec3(0.0f, 0.0f, distance), rw::Space::Self);
        self.Translate(glm::vec3(distance / 2.0f, 0.0f, 0.0f), rw::Space::Self);
        self.LookAt(t->transform().position());
    }
    const glm::vec3 e = self.eulerAngles();
    x = e.y;
    y = e.x;
}

void ZEVO_CameraCarSelection::OnLateFrame() {
    rw::SceneObject* t = target.Get();
    if (!t) return;
    // Half of speed is the turn rate in degrees per second: 25 gives 12.5, a full circle in 28.8
    // s.
    x += speed * 0.5f * rw::Time::deltaTime();
    y = angle;
    const glm::quat R = Mathf::Euler(y, x, 0.0f);
    transform().SetPositionAndRotation(t->transform().position() + R * glm::vec3(0.0f, 0.0f, -distance), R);
}
