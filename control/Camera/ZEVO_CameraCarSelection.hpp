// The camera of the vehicle-selection screen.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

// Slowly circles the car of the vehicle-selection screen.
class ZEVO_CameraCarSelection : public rw::Component {
    RW_TYPE(ZEVO_CameraCarSelection, rw::Component)
public:
    rw::Ref<rw::SceneObject> target;
    float distance = 5.0f;  // m
    float speed = 25.0f;
    float angle = 10.0f;       // degrees of pitch
    float x = 0.0f, y = 0.0f;  // degrees

    void OnEnabled() override;
    void OnLateFrame() override;
};
