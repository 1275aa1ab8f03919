// A vehicle's owner of its customization loadout: loads it from and saves it
// to the preference store under saveFileName, and applies it to the car
// through the customization managers below it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Routine.hpp"
#include "vehicle/Base/ZEVO_Component.hpp"
#include "vehicle/Customization/ZEVO_CustomizationLoadout.hpp"

class ZEVO_VehicleUpgrade_PaintManager;
class ZEVO_VehicleUpgrade_WheelManager;
class ZEVO_VehicleUpgrade_UpgradeManager;
class ZEVO_VehicleUpgrade_SpoilerManager;
class ZEVO_VehicleUpgrade_SirenManager;
class ZEVO_VehicleUpgrade_CustomizationManager;
class ZEVO_VehicleUpgrade_DecalManager;
class ZEVO_VehicleUpgrade_NeonManager;

class ZEVO_Customizer : public ZEVO_Component {
    RW_TYPE(ZEVO_Customizer, ZEVO_Component)
public:
    // When the customizer applies its loadout by itself.
    enum class InitializeMethod { OnCreated = 0, OnEnabled = 1, OnStarted = 2, DelayedOnePhysicsStep = 3 };

    std::string saveFileName;     // preference key of this vehicle's loadout
    bool autoLoadLoadout = true;  // read the stored loadout on creation
    bool autoSave = true;         // managers write the loadout after every change
    InitializeMethod initializeMethod = InitializeMethod::OnStarted;
    std::shared_ptr<ZEVO_CustomizationLoadout> loadout = std::make_shared<ZEVO_CustomizationLoadout>();

    // Manager caches, filled by the getters below.
    rw::Ref<ZEVO_VehicleUpgrade_PaintManager> _paintManager;
    rw::Ref<ZEVO_VehicleUpgrade_WheelManager> _wheelManager;
    rw::Ref<ZEVO_VehicleUpgrade_UpgradeManager> _upgradeManager;
    rw::Ref<ZEVO_VehicleUpgrade_SpoilerManager> _spoilerManager;
    rw::Ref<ZEVO_VehicleUpgrade_SirenManager> _sirenManager;
    rw::Ref<ZEVO_VehicleUpgrade_CustomizationManager> _customizationManager;
    rw::Ref<ZEVO_VehicleUpgrade_DecalManager> _decalManager;
    rw::Ref<ZEVO_VehicleUpgrade_NeonManager> _neonManager;

    // Each manager: the cached one, else the first among the children (inactive too); none without.
    ZEVO_VehicleUpgrade_PaintManager* PaintManager();
    ZEVO_VehicleUpgrade_WheelManager* WheelManager();
    ZEVO_VehicleUpgrade_UpgradeManager* UpgradeManager();
    ZEVO_VehicleUpgrade_SpoilerManager* SpoilerManager();
    ZEVO_VehicleUpgrade_SirenManager* SirenManager();
    ZEVO_VehicleUpgrade_CustomizationManager* CustomizationManager();
    ZEVO_VehicleUpgrade_DecalManager* DecalManager();
    ZEVO_VehicleUpgrade_NeonManager* NeonManager();

    // The loadout, created with the defaults first when missing.
    ZEVO_CustomizationLoadout* GetLoadout();
    // Replaces the loadout by the stored one when the key exists (applies nothing).
    // Stored text that does not parse keeps the current loadout, with a warning.
    void Load();
    using ZEVO_Component::Initialize;
    // Applies the loadout to the car through each present manager.
    void Initialize();
    // Writes the loadout under saveFileName.
    void Save();
    // Removes the stored loadout, starts from the defaults and restores each manager.
    void Delete();
    // Hides and shows the spoiler, siren, decal and neon parts.
    void HideAll();
    void ShowAll();
    // Nothing to reload.
    void Reload() override {}

    void OnCreated() override;
    void OnEnabled() override;
    void OnStarted() override;

protected:
    void RegisterInto(ZEVO_CarController& root) override;

private:
    rw::Routine InitializeAfterPhysicsStep();
};

template <>
struct rw::EnumNames<ZEVO_Customizer::InitializeMethod> {
    static constexpr bool defined = true;
    static constexpr std::array<std::string_view, 4> names{"OnCreated", "OnEnabled", "OnStarted",
                                                           "DelayedOnePhysicsStep"};
};
