// Base of the customization and upgrade managers: a vehicle module that is
// also an upgrade component, with the loadout, save, load and refresh of the
// vehicle's customizer.
#pragma once

#include "vehicle/Base/IZEVO_UpgradeComponent.hpp"
#include "vehicle/Base/ZEVO_Component.hpp"

class ZEVO_Customizer;
class ZEVO_CustomizationLoadout;

class ZEVO_UpgradeComponent : public ZEVO_Component, public IZEVO_UpgradeComponent {
    RW_TYPE(ZEVO_UpgradeComponent, ZEVO_Component)
public:
    void Initialize(ZEVO_CarController* connectedCarController) override {
        ZEVO_Component::Initialize(connectedCarController);
    }

    // The customizer's loadout; none (with an error) when the vehicle has no customizer.
    ZEVO_CustomizationLoadout* Loadout();
    // The customizer's Save and Load (an error and nothing else without a customizer).
    void Save();
    void Load();
    // Copies this manager's state into the customizer's loadout.
    void Refresh(rw::Component* component);
    // Refresh(this), then Save() when the customizer's autoSave is on.
    void RefreshAndSave();

private:
    // The vehicle's customizer; logs "Customizer component couldn't found on the <root>!" without one.
    ZEVO_Customizer* RequireCustomizer();
};
