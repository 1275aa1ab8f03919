/*
 * Connects shop buttons to the upgrade managers of the vehicle being played. Each action looks up
 * the customizer afresh through the scene manager, then asks it for the manager concerned, so a
 * button keeps working after the player changes vehicles. A missing link in that chain makes the
 * action do nothing. The managers hold the levels; the performance button only displays what its
 * manager reports.
 */
#include "control/UI/ZEVO_UI_Upgrade.hpp"

#include <string>

#include "vehicle/Customization/ZEVO_Customizer.hpp"
#include "vehicle/Customization/ZEVO_VehicleUpgrade_Cosmetics.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Upgrades/ZEVO_VehicleUpgrade_UpgradeManager.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(ZEVO_UI_Upgrade, t) {
    t.Field("upgradeClass", &ZEVO_UI_Upgrade::upgradeClass);
    t.Field("levelText", &ZEVO_UI_Upgrade::levelText);
    t.Method("OnClick", &ZEVO_UI_Upgrade::OnClick);
    t.Method("RefreshLevel", &ZEVO_UI_Upgrade::RefreshLevel);
}
RW_REGISTER(ZEVO_UI_Spoiler, t) {
    t.Field("index", &ZEVO_UI_Spoiler::index);
    t.Method("OnClick", &ZEVO_UI_Spoiler::OnClick);
}
RW_REGISTER(ZEVO_UI_Neon, t) {
    t.Field("material", &ZEVO_UI_Neon::material);
    t.Method("Upgrade", &ZEVO_UI_Neon::Upgrade);
}

namespace {

// The active player vehicle's customizer; none without a vehicle or customizer.
ZEVO_Customizer* PlayerCustomizer(ZEVO_UIComponent& widget) {
    ZEVO_SceneManager* scene = widget.ZEVOSceneManager();
    ZEVO_CarController* car = scene ? scene->activePlayerVehicle.Get() : nullptr;
    return car ? car->Customizer() : nullptr;
}

}  // namespace

void ZEVO_UI_Upgrade::OnEnabled() {
    ZEVO_UIComponent::OnEnabled();
    RefreshLevel();
}

void ZEVO_UI_Upgrade::RefreshLevel() {
    ZEVO_Customizer* customizer = PlayerCustomizer(*this);
    ZEVO_VehicleUpgrade_UpgradeManager* m = customizer ? customizer->UpgradeManager() : nullptr;
    // Without a manager the text stays as it was, so it can still show the level of an earlier
    // vehicle until the next successful refresh.
    if (!m || !levelText) return;
    int level = 0;
    // A class added to the enum needs a case here and in OnClick, as well as a name in EnumNames.
    // Without the cases its text would read 0 and its button would only refresh.
    switch (upgradeClass) {
        case UpgradeClass::Engine: level = m->EngineLevel(); break;
        case UpgradeClass::Handling: level = m->HandlingLevel(); break;
        case UpgradeClass::Brake: level = m->BrakeLevel(); break;
        case UpgradeClass::Speed: level = m->SpeedLevel(); break;
    }
    levelText->text = std::to_string(level);
}

void ZEVO_UI_Upgrade::OnClick() {
    ZEVO_Customizer* customizer = PlayerCustomizer(*this);
    ZEVO_VehicleUpgrade_UpgradeManager* m = customizer ? customizer->UpgradeManager() : nullptr;
    if (!m) return;
    switch (upgradeClass) {
        case UpgradeClass::Engine: m->UpgradeEngine(); break;
        case UpgradeClass::Handling: m->UpgradeHandling(); break;
        case UpgradeClass::Brake: m->UpgradeBrake(); break;
        case UpgradeClass::Speed: m->UpgradeSpeed(); break;
    }
    // Reads the level back from the manager instead of adding one to the text, so the label shows
    // the level the manager holds after the call.
    RefreshLevel();
}

void ZEVO_UI_Spoiler::OnClick() {
    ZEVO_Customizer* customizer = PlayerCustomizer(*this);
    if (ZEVO_VehicleUpgrade_SpoilerManager* m = customizer ? customizer->SpoilerManager() : nullptr) m->Upgrade(index);
}

void ZEVO_UI_Neon::Upgrade() {
    ZEVO_Customizer* customizer = PlayerCustomizer(*this);
    if (ZEVO_VehicleUpgrade_NeonManager* m = customizer ? customizer->NeonManager() : nullptr) m->Upgrade(material);
}
