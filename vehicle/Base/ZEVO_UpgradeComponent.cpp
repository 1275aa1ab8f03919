/*
 * Gives the customization managers one route to their vehicle's customizer: they reach it through
 * the car controller, and a missing controller or customizer ends the call with a logged error and
 * no change. Data flows from a manager's fields into the shared loadout through Refresh, and from
 * there to the preference store through Save.
 */
#include "vehicle/Base/ZEVO_UpgradeComponent.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "vehicle/Customization/ZEVO_Customizer.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(ZEVO_UpgradeComponent, t) {}

ZEVO_Customizer* ZEVO_UpgradeComponent::RequireCustomizer() {
    ZEVO_CarController* root = CarController();
    ZEVO_Customizer* customizer = root ? root->Customizer() : nullptr;
    if (!customizer)
        rw::Log::Error("Customizer component couldn't found on the " + (root ? root->name() : std::string()) + "!");
    return customizer;
}

ZEVO_CustomizationLoadout* ZEVO_UpgradeComponent::Loadout() {
    ZEVO_Customizer* customizer = RequireCustomizer();
    return customizer ? customizer->GetLoadout() : nullptr;
}

void ZEVO_UpgradeComponent::Save() {
    if (ZEVO_Customizer* customizer = RequireCustomizer()) customizer->Save();
}

void ZEVO_UpgradeComponent::Load() {
    if (ZEVO_Customizer* customizer = RequireCustomizer()) customizer->Load();
}

void ZEVO_UpgradeComponent::Refresh(rw::Component* component) {
    if (ZEVO_Customizer* customizer = RequireCustomizer()) customizer->GetLoadout()->UpdateLoadout(component);
}

void ZEVO_UpgradeComponent::RefreshAndSave() {
    Refresh(this);
    ZEVO_CarController* root = CarController();
    // Looks the customizer up directly, because Refresh has already logged the error if there is
    // none. Refresh has to come first, since Save writes whatever the loadout holds at that
    // moment.
    ZEVO_Customizer* customizer = root ? root->Customizer() : nullptr;
    if (customizer && customizer->autoSave) Save();
}
