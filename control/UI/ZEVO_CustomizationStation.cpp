/*
 * Goes from the entering collider to its car and from there to the HUD's panel; a collider without
 * a customizable car is ignored silently, a missing HUD is logged.
 */
#include "control/UI/ZEVO_CustomizationStation.hpp"

#include "control/UI/ZEVO_UIManager.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(ZEVO_CustomizationStation, t) {}

void ZEVO_CustomizationStation::OnVolumeEnter(rw::Collider& other) {
    // The collider may sit below the controller's object.
    ZEVO_CarController* car = other.object().GetComponentInParent<ZEVO_CarController>(true);
    if (!car || !car->Customizer()) return;
    ZEVO_UIManager* hud = ZEVO_UIManager::Instance();
    if (!hud) {
        rw::Log::Error("ZEVO_UIManager couldn't be found in the scene.");
        return;
    }
    if (rw::SceneObject* panel = hud->customization.Get()) panel->SetActive(true);
}
