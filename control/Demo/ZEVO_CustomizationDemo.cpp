/*
 * Takes a car into a showroom and gives it back afterwards. The trigger finds the car, has the
 * showroom open for it and switches its own volume off; the showroom closes through
 * DisableCustomization, called directly or by OnFrame once the canvas is inactive. Showroom and
 * trigger each keep their own reference to the car, so the trigger can go on measuring its
 * distance after the showroom has let go of it.
 */
#include "control/Demo/ZEVO_CustomizationDemo.hpp"

#include <glm/glm.hpp>

#include "control/Camera/ZEVO_Camera.hpp"
#include "control/Camera/ZEVO_ShowroomCamera.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(ZEVO_CustomizationDemo, t) {
    t.Field("showroomCamera", &ZEVO_CustomizationDemo::showroomCamera);
    t.Field("ZEVCamera", &ZEVO_CustomizationDemo::ZEVCamera);
    t.Field("modificationCanvas", &ZEVO_CustomizationDemo::modificationCanvas);
    t.Field("location", &ZEVO_CustomizationDemo::location);
    t.Method("DisableCustomization", &ZEVO_CustomizationDemo::DisableCustomization);
}
RW_REGISTER(ZEVO_CustomizationTrigger, t) { t.Field("trigger", &ZEVO_CustomizationTrigger::trigger); }

ZEVO_CustomizationDemo* ZEVO_CustomizationDemo::Instance() {
    if (ZEVO_CustomizationDemo* d = instance_.Get()) return d;
    // Reached when nothing is cached or the cached reference no longer yields an object; a failed
    // search is repeated on the next call.
    instance_ = rw::FindObjectOfType<ZEVO_CustomizationDemo>();
    return instance_.Get();
}

void ZEVO_CustomizationDemo::EnableCustomization(ZEVO_CarController* car) {
    vehicle = car;
    // Each scene reference is optional here: a missing camera, canvas or spot skips its own step
    // and the rest still runs.
    if (ZEVO_Camera* cam = ZEVCamera.Get()) cam->object().SetActive(false);
    if (ZEVO_ShowroomCamera* show = showroomCamera.Get()) show->object().SetActive(true);
    if (rw::SceneObject* canvas = modificationCanvas.Get()) canvas->SetActive(true);
    if (rw::SceneObject* spot = location.Get())
        ZEVO::Transport(car, spot->transform().position(), spot->transform().rotation());
    ZEVO::SetControl(car, false);
}

void ZEVO_CustomizationDemo::DisableCustomization() {
    if (ZEVO_Camera* cam = ZEVCamera.Get()) cam->object().SetActive(true);
    if (ZEVO_ShowroomCamera* show = showroomCamera.Get()) show->object().SetActive(false);
    if (rw::SceneObject* canvas = modificationCanvas.Get()) canvas->SetActive(false);
    if (ZEVO_CarController* car = vehicle.Get()) ZEVO::SetControl(car, true);
    // Clearing the car also ends the check in OnFrame, which would otherwise close the showroom
    // again on every frame with the canvas inactive.
    vehicle = nullptr;
}

void ZEVO_CustomizationDemo::OnFrame() {
    rw::SceneObject* canvas = modificationCanvas.Get();
    if (vehicle && canvas && !canvas->activeSelf()) DisableCustomization();
}

void ZEVO_CustomizationTrigger::OnVolumeEnter(rw::Collider& other) {
    // The collider may sit on a child of the car, so the controller is looked up through the
    // parents.
    ZEVO_CarController* car = other.object().GetComponentInParent<ZEVO_CarController>(true);
    if (!car || !car->Customizer()) return;
    ZEVO_CustomizationDemo* showroom = ZEVO_CustomizationDemo::Instance();
    if (!showroom) {
        rw::Log::Error("ZEVO_CustomizationDemo couldn't be found in the scene.");
        return;
    }
    showroom->EnableCustomization(car);
    if (rw::SceneObject* volume = trigger.Get()) volume->SetActive(false);
    vehicle = car;
    remembered_ = true;
}

void ZEVO_CustomizationTrigger::OnFrame() {
    rw::SceneObject* volume = trigger.Get();
    // The flag tells a volume switched off by a visit from one switched off elsewhere, which is
    // left alone.
    if (!volume || volume->activeSelf() || !remembered_) return;
    // A car destroyed in the showroom is forgotten, and the spot opens again.
    ZEVO_CarController* car = vehicle.Get();
    // Distance alone decides, not whether the showroom has closed: at 29 m the volume stays off,
    // at 30 m it comes back.
    if (car && glm::distance(transform().position(), car->transform().position()) < 30.0f) return;
    volume->SetActive(true);
    vehicle = nullptr;
    remembered_ = false;
}
