/*
 * Ties a vehicle's loadout to the preference store and to the managers that show it on the car.
 * Load and Initialize are separate steps: the first only swaps the loadout in memory, the second
 * makes the managers read it, so a Load by hand shows nothing until Initialize follows. At
 * start-up OnCreated loads first, and initializeMethod picks the callback that then applies the
 * result. Managers are looked up on demand, and a missing one is skipped.
 */
#include "vehicle/Customization/ZEVO_Customizer.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "vehicle/Customization/ZEVO_VehicleUpgrade_Cosmetics.hpp"
#include "vehicle/Customization/ZEVO_VehicleUpgrade_CustomizationManager.hpp"
#include "vehicle/Customization/ZEVO_VehicleUpgrade_WheelManager.hpp"
#include "vehicle/Upgrades/ZEVO_VehicleUpgrade_UpgradeManager.hpp"

RW_REGISTER(ZEVO_Customizer, t) {
    t.Order(100);  // after the other vehicle modules
    t.Field("saveFileName", &ZEVO_Customizer::saveFileName);
    t.Field("autoLoadLoadout", &ZEVO_Customizer::autoLoadLoadout);
    t.Field("autoSave", &ZEVO_Customizer::autoSave);
    t.Field("initializeMethod", &ZEVO_Customizer::initializeMethod);
    t.Method("Load", &ZEVO_Customizer::Load);
    t.Method("Save", &ZEVO_Customizer::Save);
    t.Method("Delete", &ZEVO_Customizer::Delete);
}

namespace {
template <class T>
T* FindManager(rw::Ref<T>& cache, rw::SceneObject& owner) {
    // A found manager is reused while its reference holds. A missing one is not remembered, so the
    // children are searched again at the next call, and a manager added later is still picked up.
    if (cache) return cache.Get();
    T* found = owner.GetComponentInChildren<T>(true);
    cache = rw::Ref<T>(found);
    return found;
}
}  // namespace

ZEVO_VehicleUpgrade_PaintManager* ZEVO_Customizer::PaintManager() { return FindManager(_paintManager, object()); }
ZEVO_VehicleUpgrade_WheelManager* ZEVO_Customizer::WheelManager() { return FindManager(_wheelManager, object()); }
ZEVO_VehicleUpgrade_UpgradeManager* ZEVO_Customizer::UpgradeManager() { return FindManager(_upgradeManager, object()); }
ZEVO_VehicleUpgrade_SpoilerManager* ZEVO_Customizer::SpoilerManager() { return FindManager(_spoilerManager, object()); }
ZEVO_VehicleUpgrade_SirenManager* ZEVO_Customizer::SirenManager() { return FindManager(_sirenManager, object()); }
ZEVO_VehicleUpgrade_CustomizationManager* ZEVO_Customizer::CustomizationManager() {
    return FindManager(_customizationManager, object());
}
ZEVO_VehicleUpgrade_DecalManager* ZEVO_Customizer::DecalManager() { return FindManager(_decalManager, object()); }
ZEVO_VehicleUpgrade_NeonManager* ZEVO_Customizer::NeonManager() { return FindManager(_neonManager, object()); }

ZEVO_CustomizationLoadout* ZEVO_Customizer::GetLoadout() {
    // Covers a loadout pointer that was reset from outside, since the field itself starts with a
    // default object.
    if (!loadout) loadout = std::make_shared<ZEVO_CustomizationLoadout>();
    return loadout.get();
}

void ZEVO_Customizer::Load() {
    if (!rw::Prefs::HasKey(saveFileName)) return;
    const std::string text = rw::Prefs::GetString(saveFileName);
    // Parsed into a separate pointer first, so the current loadout is replaced only once the text
    // has proved readable.
    auto stored = ZEVO_CustomizationLoadout::FromJsonText(text);
    if (!stored) {
        rw::Log::Warning("The stored loadout \"" + saveFileName + "\" of " + name() +
                         " couldn't be read; the current loadout is kept!");
        return;
    }
    // Replacing the object can end the old one's life, so a raw pointer from an earlier GetLoadout
    // must not be kept across Load or Delete.
    loadout = std::move(stored);
}

// Paint runs before the spoiler manager, which then picks its spoiler and colours it from the
// loadout's paint itself. With a stored colour, the paint step also saves when autoSave is on.
void ZEVO_Customizer::Initialize() {
    GetLoadout();
    if (auto* m = PaintManager()) m->Initialize();
    if (auto* m = WheelManager()) m->Initialize();
    if (auto* m = UpgradeManager()) m->Initialize();
    if (auto* m = SpoilerManager()) m->Initialize();
    if (auto* m = SirenManager()) m->Initialize();
    if (auto* m = CustomizationManager()) m->Initialize();
    if (auto* m = DecalManager()) m->Initialize();
    if (auto* m = NeonManager()) m->Initialize();
}

void ZEVO_Customizer::Save() { rw::Prefs::SetString(saveFileName, GetLoadout()->ToJsonText()); }

void ZEVO_Customizer::Delete() {
    if (rw::Prefs::HasKey(saveFileName)) rw::Prefs::DeleteKey(saveFileName);
    // The default loadout must be in place before the managers restore, because the paint
    // manager's Restore takes its colour from the loadout.
    loadout = std::make_shared<ZEVO_CustomizationLoadout>();
    if (auto* m = PaintManager()) m->Restore();
    if (auto* m = WheelManager()) m->Restore();
    if (auto* m = UpgradeManager()) m->Restore();
    if (auto* m = SpoilerManager()) m->Restore();
    if (auto* m = SirenManager()) m->Restore();
    if (auto* m = CustomizationManager()) m->Restore();
    if (auto* m = DecalManager()) m->Restore();
    if (auto* m = NeonManager()) m->Restore();
}

void ZEVO_Customizer::HideAll() {
    if (auto* m = SpoilerManager()) m->DisableAll();
    if (auto* m = SirenManager()) m->DisableAll();
    if (auto* m = DecalManager()) m->DisableAll();
    if (auto* m = NeonManager()) m->DisableAll();
}

void ZEVO_Customizer::ShowAll() {
    if (auto* m = SpoilerManager()) m->EnableAll();
    if (auto* m = SirenManager()) m->EnableAll();
    if (auto* m = DecalManager()) m->EnableAll();
    if (auto* m = NeonManager()) m->EnableAll();
}

void ZEVO_Customizer::OnCreated() {
    ZEVO_Component::OnCreated();
    // Loading comes before any of the initialize methods can run, so the first Initialize already
    // sees the stored values.
    if (autoLoadLoadout) Load();
    if (initializeMethod == InitializeMethod::OnCreated) Initialize();
}

void ZEVO_Customizer::OnEnabled() {
    ZEVO_Component::OnEnabled();
    if (initializeMethod == InitializeMethod::OnEnabled) Initialize();
}

void ZEVO_Customizer::OnStarted() {
    ZEVO_Component::OnStarted();
    // The last two methods share this callback: OnStarted applies at once, while
    // DelayedOnePhysicsStep starts a routine that applies after the wait.
    if (initializeMethod == InitializeMethod::OnStarted) Initialize();
    else if (initializeMethod == InitializeMethod::DelayedOnePhysicsStep) StartRoutine(InitializeAfterPhysicsStep());
}

rw::Routine ZEVO_Customizer::InitializeAfterPhysicsStep() {
    co_await rw::WaitForPhysicsStep();
    Initialize();
}

// Hands this customizer to the car controller, which is where the managers ask for it in
// RequireCustomizer.
void ZEVO_Customizer::RegisterInto(ZEVO_CarController& root) { root.Customizer(this); }
