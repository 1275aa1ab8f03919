// The garage's camera: orbits the shown car, turned by drags on the drag
// surfaces and turning slowly by itself 1.5 s after the last drag.
#pragma once

#include <glm/glm.hpp>

#include "game/Base/AKAMO_Component.hpp"

class KAMO_Camera_Orbit : public AKAMO_Component {
    RW_TYPE(KAMO_Camera_Orbit, AKAMO_Component)
public:
    rw::Ref<rw::SceneObject> target;  // the object orbited
    bool orbiting = true;             // turning by itself
    float orbitingTimer = 0.0f;       // s until it turns by itself again
    float distance = 7.5f;            // m from the target
    float xSpeed = 150.0f;
    float ySpeed = 100.0f;
    float orbitSpeed = 0.05f;
    float yMinLimit = 10.0f;               // degrees of pitch
    float yMaxLimit = 45.0f;               // degrees of pitch
    glm::vec3 offset{0.0f, -0.45f, 0.0f};  // m, added to the camera position
    float x = 0.0f;                        // target yaw, degrees
    float y = 0.0f;                        // target pitch, degrees
    float x_Smoothed = 0.0f;               // yaw shown, degrees
    float y_Smoothed = 0.0f;               // pitch shown, degrees

    // Wraps an angle once into -360..360 and clamps it to min..max.
    static float ClampAngle(float angle, float min, float max);

    void OnEnabled() override;
    void OnLateFrame() override;
};
