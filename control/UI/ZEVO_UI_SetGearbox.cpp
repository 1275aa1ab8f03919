/*
 * Keeps a dropdown and the player vehicle's transmission type in step. Refresh carries the type to
 * the dropdown, on enabling and whenever another vehicle is announced; GetGearbox carries a chosen
 * index back to the gearbox.
 */
#include "control/UI/ZEVO_UI_SetGearbox.hpp"

#include "vehicle/Event/ZEVO_Events.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"

RW_REGISTER(ZEVO_UI_SetGearbox, t) {
    t.Field("dropdown", &ZEVO_UI_SetGearbox::dropdown);
    t.Method("GetGearbox", &ZEVO_UI_SetGearbox::GetGearbox);
}

void ZEVO_UI_SetGearbox::OnCreated() {
    if (!dropdown) dropdown = GetComponent<rw::Dropdown>();
    // Held from creation to destruction rather than while enabled, so a vehicle change during a
    // closed menu is still recorded.
    vehicleChanged_ = rw::ScopedSubscription(ZEVO_Events::OnVehicleChangedToVehicle, [this](ZEVO_CarController* car) {
        currentCarController = car;
        Refresh();
    });
}

void ZEVO_UI_SetGearbox::OnDestroyed() { vehicleChanged_.Reset(); }

void ZEVO_UI_SetGearbox::OnEnabled() {
    if (ZEVO_SceneManager* scene = ZEVOSceneManager()) currentCarController = scene->activePlayerVehicle.Get();
    Refresh();
}

void ZEVO_UI_SetGearbox::Refresh() {
    ZEVO_CarController* car = currentCarController.Get();
    ZEVO_Gearbox* gearbox = car ? car->Gearbox() : nullptr;
    rw::Dropdown* d = dropdown.Get();
    // Without a vehicle or gearbox the dropdown keeps the value it last showed.
    if (!gearbox || !d) return;
    switch (gearbox->transmissionType) {
        case ZEVO_Gearbox::TransmissionType::Automatic: d->SetValueWithoutNotify(0); break;
        case ZEVO_Gearbox::TransmissionType::Automatic_DNRP: d->SetValueWithoutNotify(1); break;
        case ZEVO_Gearbox::TransmissionType::Manual: d->SetValueWithoutNotify(2); break;
    }
}

void ZEVO_UI_SetGearbox::GetGearbox(int index) {
    ZEVO_SceneManager* scene = ZEVOSceneManager();
    // Asks the scene for the vehicle instead of using currentCarController, so the choice goes to
    // the vehicle active at that moment.
    ZEVO_CarController* car = scene ? scene->activePlayerVehicle.Get() : nullptr;
    ZEVO_Gearbox* gearbox = car ? car->Gearbox() : nullptr;
    if (!gearbox) return;
    // The same pairs as in Refresh, reversed. Change both together, or the dropdown will show
    // another type than the one it set.
    switch (index) {
        case 0: gearbox->transmissionType = ZEVO_Gearbox::TransmissionType::Automatic; break;
        case 1: gearbox->transmissionType = ZEVO_Gearbox::TransmissionType::Automatic_DNRP; break;
        case 2: gearbox->transmissionType = ZEVO_Gearbox::TransmissionType::Manual; break;
        default: break;
    }
}
