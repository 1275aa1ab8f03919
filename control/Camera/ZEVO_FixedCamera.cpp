/*
 * Watches the followed vehicle from a spot that drifts slightly, zooming in as it gets farther
 * away. Each late frame writes the field of view into the vehicle camera, aims a little ahead of
 * the vehicle and, beyond maxDistance, asks for a new spot. Both steps do nothing until
 * canTrackNow is set.
 */
#include "control/Camera/ZEVO_FixedCamera.hpp"

#include <algorithm>

#include "control/Camera/ZEVO_Camera.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

using rw::Mathf;

RW_REGISTER(ZEVO_FixedCamera, t) {
    t.Field("maxDistance", &ZEVO_FixedCamera::maxDistance);
    t.Field("minimumFOV", &ZEVO_FixedCamera::minimumFOV);
    t.Field("maximumFOV", &ZEVO_FixedCamera::maximumFOV);
    t.Method("ChangePosition", &ZEVO_FixedCamera::ChangePosition);
}

ZEVO_CarController* ZEVO_FixedCamera::FollowedVehicle() {
    ZEVO_SceneManager* sm = ZEVOSceneManager();
    ZEVO_Camera* cam = sm ? dynamic_cast<ZEVO_Camera*>(sm->activePlayerCamera.Get()) : nullptr;
    return cam ? cam->cameraTarget.playerVehicle.Get() : nullptr;
}

void ZEVO_FixedCamera::OnLateFrame() {
    if (!canTrackNow) return;
    ZEVO_CarController* car = FollowedVehicle();
    if (!car) return;
    // FollowedVehicle returns a vehicle only through an existing manager and ZEVO_Camera, so
    // neither pointer needs a check here.
    ZEVO_Camera* cam = dynamic_cast<ZEVO_Camera*>(ZEVOSceneManager()->activePlayerCamera.Get());
    rw::Transform& t = transform();
    const rw::Transform& v = car->transform();
    const float s = car->absoluteSpeed();
    distance = glm::distance(t.position(), v.position());

    const float F = distance > maxDistance / 10.0f ? maximumFOV : 70.0f;
    // With the default fields the zoom is complete at 33.3 m; at 25 m k is 0.75 and the field of
    // view 60 - 40 * 0.75 = 30 degrees.
    const float k = Mathf::Clamp01(distance * 1.5f / maxDistance);
    cam->targetFieldOfView = F + (minimumFOV - F) * k;

    targetPosition = v.position() + v.rotation() * glm::vec3(0, 0, 1) * (s * 0.025f);
    // The vehicle's backward direction, applied in the camera's own axes.
    t.Translate(-v.forward() * s / 50.0f * rw::Time::deltaTime(), rw::Space::Self);
    t.LookAt(targetPosition);
    if (distance > maxDistance) ChangePosition();
}

void ZEVO_FixedCamera::ChangePosition() {
    if (!canTrackNow) return;
    ZEVO_CarController* car = FollowedVehicle();
    if (!car) return;
    rw::Transform& t = transform();
    const rw::Transform& v = car->transform();
    const float a = rw::Random::Global().Range(-15.0f, 15.0f);
    const glm::vec3 d = Mathf::AngleAxis(a, v.up()) * v.forward();

    std::vector<rw::RaycastHit> hits = rw::Physics::RaycastAll(v.position(), d, maxDistance);
    for (const rw::RaycastHit& h : hits) {
        rw::Collider* c = h.collider.Get();
        if (!c || c->isTrigger) continue;
        // Without this the ray could settle on the vehicle's own body.
        if (&c->object() == &car->object() || c->transform().IsChildOf(car->transform())) continue;
        t.SetPosition(h.point);
        t.LookAt(v.position());
        // Forward now points at the vehicle, so this moves the camera 3 m off the hit surface
        // toward it.
        t.Translate(glm::vec3(0, 0, 3), rw::Space::Self);
        return;
    }
    // No usable hit: 45 m out with the default maxDistance, which on level ground stays under the
    // jump limit. The next late frame aims the camera.
    t.SetPosition(v.position() + glm::vec3(0, rw::Random::Global().Range(2.5f, 7.5f), 0));
    t.SetPosition(t.position() + d * (0.9f * maxDistance));
}
