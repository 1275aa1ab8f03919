/*
 * Collects the exhaust pipes below this object when it is created and enters itself in the
 * vehicle's add-on registry, if one is found. Pipes added later are not picked up until OnCreated
 * runs again.
 */
#include "vehicle/Others/ZEVO_Exhausts.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"

#include "vehicle/Others/ZEVO_Exhaust.hpp"

RW_REGISTER(ZEVO_Exhausts, t) {}

ZEVO_Exhausts::ZEVO_Exhausts() = default;
ZEVO_Exhausts::~ZEVO_Exhausts() = default;

void ZEVO_Exhausts::OnCreated() {
    ZEVO_Component::OnCreated();
    _exhausts.clear();
    for (ZEVO_Exhaust* e : GetComponentsInChildren<ZEVO_Exhaust>(true)) _exhausts.emplace_back(e);
}

void ZEVO_Exhausts::RegisterInto(ZEVO_CarController& root) {
    if (ZEVO_OtherAddons* registry = ZEVO_OtherAddons::RegistryFor(root, *this)) registry->Exhausts(this);
}
