/*
 * Films the vehicle of the active player camera from the front. Each frame eases the rig's yaw
 * toward the opposite of the vehicle's heading, then derives the position from the new forward
 * direction. The rig therefore swings round after a turn while still pointing at the vehicle.
 */
#include "control/Camera/ZEVO_CinematicCamera.hpp"

#include "control/Camera/ZEVO_Camera.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

using rw::Mathf;

RW_REGISTER(ZEVO_CinematicCamera, t) {
    t.Field("pivot", &ZEVO_CinematicCamera::pivot);
    t.Field("targetFOV", &ZEVO_CinematicCamera::targetFOV);
}

void ZEVO_CinematicCamera::EnsurePivot() {
    if (pivot) return;
    if (rw::Transform* p = transform().Find("Pivot")) {
        pivot = &p->object();
        return;
    }
    rw::SceneObject* p = rw::SceneObject::Create("Pivot", &transform());
    p->transform().SetLocalPosition(glm::vec3(0.0f));
    p->transform().SetLocalRotation(Mathf::Identity());
    pivot = p;
}

void ZEVO_CinematicCamera::OnStarted() {
    ZEVO_Singleton<ZEVO_CinematicCamera>::OnStarted();
    EnsurePivot();
}

void ZEVO_CinematicCamera::OnFrame() {
    ZEVO_SceneManager* sm = ZEVOSceneManager();
    ZEVO_Camera* cam = sm ? dynamic_cast<ZEVO_Camera*>(sm->activePlayerCamera.Get()) : nullptr;
    ZEVO_CarController* car = cam ? cam->cameraTarget.playerVehicle.Get() : nullptr;
    if (!car) return;
    rw::Transform& t = transform();
    const glm::vec3 own = Mathf::EulerAngles(t.rotation());
    const float carYaw = Mathf::EulerAngles(car->transform().rotation()).y;
    // Only the yaw is steered; pitch and roll keep their current values. At rate 3 a frame of 0.02
    // s covers 6 % of the remaining turn.
    t.SetRotation(ZEVO_Camera::TurnToward(t.rotation(), Mathf::Euler(own.x, carYaw + 180.0f, own.z), 3.0f,
                                          rw::Time::deltaTime()));
    // Must follow the rotation above, whose forward direction it uses.
    targetPosition = car->transform().position() - t.forward() * 10.0f;
    t.SetPosition(targetPosition);
}
