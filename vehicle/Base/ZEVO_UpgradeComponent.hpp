// Base of the customization and upgrade managers: a vehicle module that is
// also an upgrade component. Loadout, save, load and refresh through the
// vehicle's customizer arrive with the customizer.
#pragma once

#include "vehicle/Base/IZEVO_UpgradeComponent.hpp"
#include "vehicle/Base/ZEVO_Component.hpp"

class ZEVO_UpgradeComponent : public ZEVO_Component, public IZEVO_UpgradeComponent {
    RW_TYPE(ZEVO_UpgradeComponent, ZEVO_Component)
public:
    void Initialize(ZEVO_CarController* connectedCarController) override {
        ZEVO_Component::Initialize(connectedCarController);
    }
};
