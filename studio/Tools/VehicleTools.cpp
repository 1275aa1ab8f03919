/*
 * Connects computer-driven cars to the spawn event. AiCarSpawnChecker raises it for its car, and
 * DriverHelper answers by destroying the marker component on the announced vehicle's object.
 * DriverHelper listens only while enabled, so it does not handle earlier announcements.
 */
#include "studio/Tools/VehicleTools.hpp"

#include "control/shared/QHX_EnterExit.hpp"
#include "vehicle/Event/ZEVO_Events.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

void AiCarSpawnChecker::OnEnabled() {
    ZEVO_CarController* c = car.Get();
    if (!c) return;
    ZEVO_OtherAddons* addons = c->OtherAddonsManager();
    if (addons && addons->AI()) ZEVO_Events::Event_OnZEVOSpawned(c);
}

void DriverHelper::OnEnabled() {
    ZEVO_Events::OnZEVOSpawned.Subscribe(this, [this](ZEVO_CarController* v) { ZEVO_Events_OnZEVOSpawned(v); });
}

// The callback captures this, so the subscription is dropped by owner here.
void DriverHelper::OnDisabled() { ZEVO_Events::OnZEVOSpawned.UnsubscribeOwner(this); }

void DriverHelper::ZEVO_Events_OnZEVOSpawned(ZEVO_CarController* vehicle) {
    if (!vehicle) return;
    if (QHX_EnterExitVehicle* marker = vehicle->object().GetComponent<QHX_EnterExitVehicle>()) Destroy(marker);
}

RW_REGISTER(AiCarSpawnChecker, t) { t.Field("car", &AiCarSpawnChecker::car); }
RW_REGISTER(DriverHelper, t) {}
