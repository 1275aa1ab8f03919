/*
 * Finds out whether a collider inside a trigger box belongs to a computer-driven car, by climbing
 * to its car controller and asking that car's add-on registry for an AI driver.
 */
#include "ai/ZEVO_AIBrakeZone.hpp"

#include "ai/ZEVO_AI.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(ZEVO_AIBrakeZone, t) {
    t.Field("trigger", &ZEVO_AIBrakeZone::trigger);
    t.Field("targetSpeed", &ZEVO_AIBrakeZone::targetSpeed);
}

RW_REGISTER(ZEVO_AIBrakeZonesContainer, t) {
    t.Field("brakeZones", &ZEVO_AIBrakeZonesContainer::brakeZones);
    t.Method("GetAllBrakeZones", &ZEVO_AIBrakeZonesContainer::GetAllBrakeZones);
}

void ZEVO_AIBrakeZone::OnCreated() { trigger = GetComponent<rw::BoxCollider>(); }

// The answer depends on ZEVO_AI::RegisterInto having run for that car; a collider with no car
// above it, or a car with no registry, yields false.
bool ZEVO_AIBrakeZone::IsAIVehicle(rw::Collider& other) {
    ZEVO_CarController* car = other.GetComponentInParent<ZEVO_CarController>(true);
    if (!car) return false;
    ZEVO_OtherAddons* registry = car->OtherAddonsManager();
    return registry && registry->AI();
}

// The zone recognises an AI car; what it should do about it is nobody's yet.
void ZEVO_AIBrakeZone::OnVolumeStay(rw::Collider& other) {
    if (!enabled()) return;
    (void)IsAIVehicle(other);
}

void ZEVO_AIBrakeZone::OnVolumeExit(rw::Collider& other) {
    if (!enabled()) return;
    (void)IsAIVehicle(other);
}

void ZEVO_AIBrakeZonesContainer::GetAllBrakeZones() {
    brakeZones.clear();
    for (ZEVO_AIBrakeZone* z : object().GetComponentsInChildren<ZEVO_AIBrakeZone>(true)) brakeZones.emplace_back(z);
}

// Only zones already listed in `brakeZones` are moved, so the list has to be filled before
// creation; empty entries are skipped.
void ZEVO_AIBrakeZonesContainer::OnCreated() {
    for (const auto& z : brakeZones)
        if (ZEVO_AIBrakeZone* zone = z.Get()) zone->object().SetLayer(2);  // "Ignore Raycast"
}
