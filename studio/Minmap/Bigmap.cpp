/*
 * Moves the big map's camera carrier and keeps it inside an authored rectangle. Centring on a
 * target and dragging both write a position first and then call Clamp, which corrects it within
 * the same call.
 */
#include "studio/Minmap/Bigmap.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"

void ClampedCoordinates::Reflect(rw::TypeBuilder<ClampedCoordinates>& t) {
    t.Field("MaxHeight", &ClampedCoordinates::MaxHeight);
    t.Field("MinHeight", &ClampedCoordinates::MinHeight);
    t.Field("MaxWidth", &ClampedCoordinates::MaxWidth);
    t.Field("MinWidth", &ClampedCoordinates::MinWidth);
}

RW_REGISTER(Bigmap, t) {
    t.Field("cameraTransform", &Bigmap::cameraTransform);
    t.Field("coordinates", &Bigmap::coordinates);
}

void Bigmap::SetCameraTransform(rw::SceneObject* target) {
    rw::SceneObject* carrier = cameraTransform.Get();
    if (!carrier || !target) return;
    const glm::vec3 p = target->transform().position();
    carrier->transform().SetPosition(glm::vec3(p.x, 0.0f, p.z));
    Clamp();
}

void Bigmap::OnDrag(const glm::vec3& start, const glm::vec3& current) {
    rw::SceneObject* carrier = cameraTransform.Get();
    if (!carrier) return;
    // The carrier moves against the drag. A drag of 5 m along x in a 0.02 s frame shifts it by 5 *
    // 10 * 0.02 = 1 m towards negative x.
    carrier->transform().SetPosition(carrier->transform().position() -
                                     (current - start) * 10.0f * rw::Time::deltaTime());
    Clamp();
}

void Bigmap::OnClick(const glm::vec3&) {}

void Bigmap::Clamp() {
    rw::SceneObject* carrier = cameraTransform.Get();
    if (!carrier) return;
    // With widths from -100 to 100, an x of 130 becomes 100. Bounds left at their default of 0
    // hold the carrier at 0 on that axis.
    glm::vec3 p = carrier->transform().position();
    // A rectangle authored upside down still clamps (to its bounds), never to NaN or an inverted range.
    p.x = std::clamp(p.x, std::min(coordinates.MinWidth, coordinates.MaxWidth),
                     std::max(coordinates.MinWidth, coordinates.MaxWidth));
    p.z = std::clamp(p.z, std::min(coordinates.MinHeight, coordinates.MaxHeight),
                     std::max(coordinates.MinHeight, coordinates.MaxHeight));
    carrier->transform().SetPosition(p);
}
