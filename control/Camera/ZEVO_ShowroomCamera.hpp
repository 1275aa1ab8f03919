// Orbits a parked car (the customization showroom), turned automatically or by
// drags forwarded from a UI area (ZEVO_UI_MobileDrag).
#pragma once

#include <glm/glm.hpp>

#include "vehicle/Base/ZEVO_GenericComponent.hpp"

class ZEVO_ShowroomCamera : public ZEVO_GenericComponent {
    RW_TYPE(ZEVO_ShowroomCamera, ZEVO_GenericComponent)
public:
    rw::Ref<rw::SceneObject> target;
    float distance = 8.0f;    // m
    bool orbitingNow = true;  // automatic rotation
    float orbitSpeed = 5.0f;  // degrees per second
    bool smooth = true;
    float minY = 5.0f;  // degrees of pitch
    float maxY = 35.0f;
    bool draggingNow = false;
    float dragSpeed = 10.0f;
    float orbitX = 0.0f;  // degrees
    float orbitY = 0.0f;

    void SetDrag(bool state) { draggingNow = state; }
    void ToggleAutoRotation(bool state) { orbitingNow = state; }
    // A drag of `delta` pixels.
    void OnDrag(glm::vec2 delta);
    // Wraps by ±360 once, then clamps to [min, max].
    static float ClampAngle(float angle, float min, float max);

    void OnFrame() override;
    void OnLateFrame() override;
};
