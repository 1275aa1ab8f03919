/*
 * Turns drag input and an idle spin into a yaw and pitch, eases the shown angles towards them and
 * places the camera around its target. It works in the late frame step and empties the shared drag
 * input once used, so one drag isn't applied twice.
 */
#include "game/Cameras/KAMO_Camera_Orbit.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "game/UI/KAMO_UI_Drag.hpp"

RW_REGISTER(KAMO_Camera_Orbit, t) {
    t.Field("target", &KAMO_Camera_Orbit::target);
    t.Field("orbiting", &KAMO_Camera_Orbit::orbiting);
    t.Field("orbitingTimer", &KAMO_Camera_Orbit::orbitingTimer);
    t.Field("distance", &KAMO_Camera_Orbit::distance);
    t.Field("xSpeed", &KAMO_Camera_Orbit::xSpeed);
    t.Field("ySpeed", &KAMO_Camera_Orbit::ySpeed);
    t.Field("orbitSpeed", &KAMO_Camera_Orbit::orbitSpeed);
    t.Field("yMinLimit", &KAMO_Camera_Orbit::yMinLimit);
    t.Field("yMaxLimit", &KAMO_Camera_Orbit::yMaxLimit);
    t.Field("offset", &KAMO_Camera_Orbit::offset);
    t.Field("x", &KAMO_Camera_Orbit::x);
    t.Field("y", &KAMO_Camera_Orbit::y);
}

float KAMO_Camera_Orbit::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return rw::Mathf::Clamp(angle, min, max);
}

void KAMO_Camera_Orbit::OnEnabled() {
    const glm::vec3 angles = transform().eulerAngles();
    x = angles.y;
    y = angles.x;
}

void KAMO_Camera_Orbit::OnLateFrame() {
    const float dt = rw::Time::deltaTime();
    glm::vec2& drag = KAMO_UI_Drag::dragInput;
    if (drag.x * drag.x + drag.y * drag.y < 1e-10f) {
        if (orbitingTimer > 0.0f) {
            orbitingTimer -= dt;
            // With no drag, a spin already under way goes on while the timer runs down.
            if (orbiting) x += orbitSpeed * xSpeed * dt;
        } else {
            orbitingTimer = 0.0f;
            orbiting = true;
            x += orbitSpeed * xSpeed * dt;
        }
    } else {
        orbiting = false;
        orbitingTimer = 1.5f - dt;
    }
    // A drag of 10 adds 10 * 150 * 0.02 = 30 degrees of yaw. Yaw is never wrapped, so the easing
    // sees no jump at 360.
    x += drag.x * xSpeed * 0.02f;
    y += drag.y * ySpeed * 0.02f;
    KAMO_UI_Drag::ResetInputs();

    y = ClampAngle(y, yMinLimit, yMaxLimit);

    // The clamp stops frames longer than 0.1 s from overshooting the goal.
    const float ease = rw::Mathf::Clamp01(10.0f * dt);
    x_Smoothed += (x - x_Smoothed) * ease;
    y_Smoothed += (y - y_Smoothed) * ease;

    const glm::quat rotation = rw::Mathf::Euler(y_Smoothed, x_Smoothed, 0.0f);
    transform().SetRotation(rotation);
    if (rw::SceneObject* t = target.Get())
        transform().SetPosition(t->transform().position() + rotation * glm::vec3(0.0f, 0.0f, -distance) + offset);
}
