/*
 * Orbits a target from two angles, orbitX for yaw and orbitY for pitch. Drags and the automatic
 * rotation only change these angles; the late frame limits the pitch and turns both into a pose.
 * That pose is applied at once or, with smooth set, approached gradually.
 */
#include "control/Camera/ZEVO_ShowroomCamera.hpp"

#include "control/Camera/ZEVO_Camera.hpp"
#include "control/Inputs/ZEVO_InputManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"

using rw::Mathf;

RW_REGISTER(ZEVO_ShowroomCamera, t) {
    t.Field("target", &ZEVO_ShowroomCamera::target);
    t.Field("distance", &ZEVO_ShowroomCamera::distance);
    t.Field("orbitingNow", &ZEVO_ShowroomCamera::orbitingNow);
    t.Field("orbitSpeed", &ZEVO_ShowroomCamera::orbitSpeed);
    t.Field("smooth", &ZEVO_ShowroomCamera::smooth);
    t.Field("minY", &ZEVO_ShowroomCamera::minY);
    t.Field("maxY", &ZEVO_ShowroomCamera::maxY);
    t.Field("dragSpeed", &ZEVO_ShowroomCamera::dragSpeed);
    t.Field("orbitX", &ZEVO_ShowroomCamera::orbitX);
    t.Field("orbitY", &ZEVO_ShowroomCamera::orbitY);
    t.Method("SetDrag", &ZEVO_ShowroomCamera::SetDrag);
    t.Method("ToggleAutoRotation", &ZEVO_ShowroomCamera::ToggleAutoRotation);
}

void ZEVO_ShowroomCamera::OnDrag(glm::vec2 delta) {
    // With dragSpeed 10 a pixel is worth 0.2 degrees, so a drag of 100 pixels turns the view by
    // 20. The pitch may leave its range here, as the late frame clamps it.
    orbitX += delta.x * dragSpeed * 0.02f;
    orbitY -= delta.y * dragSpeed * 0.02f;
}

float ZEVO_ShowroomCamera::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    // With limits 5 and 35, an angle of 370 wraps to 10 and stays, while 400 wraps to 40 and ends
    // at 35.
    return Mathf::Clamp(angle, min, max);
}

void ZEVO_ShowroomCamera::OnFrame() { ZEVO_InputManager::Instance(); }

void ZEVO_ShowroomCamera::OnLateFrame() {
    rw::SceneObject* t = target.Get();
    if (!t) {
        rw::Log::Warning("Camera target not found!");
        // Disabling stops the warning from repeating every frame; the component has to be enabled
        // again once a target is set.
        SetEnabled(false);
        return;
    }
    if (orbitingNow) orbitX += rw::Time::deltaTime() * orbitSpeed;
    orbitY = ClampAngle(orbitY, minY, maxY);
    const glm::quat R = Mathf::Euler(orbitY, orbitX, 0.0f);
    const glm::vec3 P = t->transform().position() + R * glm::vec3(0.0f, 0.0f, -distance);
    rw::Transform& self = transform();
    if (smooth) {
        // Unscaled time lets the easing finish even while the game time is stopped, unlike the
        // automatic rotation above. A frame of 0.1 s or longer reaches the goal in one step.
        const float k = Mathf::Clamp01(10.0f * rw::Time::unscaledDeltaTime());
        self.SetRotation(Mathf::Slerp(self.rotation(), R, k));
        self.SetPosition(self.position() + (P - self.position()) * k);
    } else {
        self.SetPositionAndRotation(P, R);
    }
}
