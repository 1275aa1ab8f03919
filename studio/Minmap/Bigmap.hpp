// Places and pans the big map's camera inside a fixed rectangle of the world.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

// The camera's allowed range in world metres: width along x, height along z.
struct ClampedCoordinates {
    float MaxHeight = 0.0f;  // m, largest z
    float MinHeight = 0.0f;  // m, smallest z
    float MaxWidth = 0.0f;   // m, largest x
    float MinWidth = 0.0f;   // m, smallest x
    static void Reflect(rw::TypeBuilder<ClampedCoordinates>& t);
};

class Bigmap : public rw::Component {
    RW_TYPE(Bigmap, rw::Component)
public:
    rw::Ref<rw::SceneObject> cameraTransform;  // the big-map camera's carrier
    ClampedCoordinates coordinates;

    rw::SceneObject* CameraTransform() const { return cameraTransform.Get(); }
    // Centres the camera over the target (at ground level), inside the rectangle.
    void SetCameraTransform(rw::SceneObject* target);
    // Pans against a drag from `start` to `current` (world positions), inside the rectangle.
    void OnDrag(const glm::vec3& start, const glm::vec3& current);
    // A click on the big map (does nothing).
    void OnClick(const glm::vec3& position);
    // Clamps the carrier into the rectangle (y unchanged).
    void Clamp();
};
