#include "vehicle/Customization/ZEVO_Customizer.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"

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

ZEVO_CustomizationLoadout* ZEVO_Customizer::GetLoadout() {
    if (!loadout) loadout = std::make_shared<ZEVO_CustomizationLoadout>();
    return loadout.get();
}

void ZEVO_Customizer::Load() {
    if (!rw::Prefs::HasKey(saveFileName)) return;
    const std::string text = rw::Prefs::GetString(saveFileName);
    auto stored = ZEVO_CustomizationLoadout::FromJsonText(text);
    if (!stored) {
        rw::Log::Warning("The stored loadout \"" + saveFileName + "\" of " + name() +
                         " couldn't be read; the current loadout is kept!");
        return;
    }
    loadout = std::move(stored);
}

// The customization managers (paint, wheel, upgrade, spoiler, siren, tuning,
// decal, neon) apply their part of the loadout here, in that order, as they arrive.
void ZEVO_Customizer::Initialize() { GetLoadout(); }

void ZEVO_Customizer::Save() { rw::Prefs::SetString(saveFileName, GetLoadout()->ToJsonText()); }

void ZEVO_Customizer::Delete() {
    if (rw::Prefs::HasKey(saveFileName)) rw::Prefs::DeleteKey(saveFileName);
    loadout = std::make_shared<ZEVO_CustomizationLoadout>();
    // Each present manager restores the car's own parts here (Initialize order).
}

// The spoiler, siren, decal and neon managers hide and show their parts here.
void ZEVO_Customizer::HideAll() {}
void ZEVO_Customizer::ShowAll() {}

void ZEVO_Customizer::OnCreated() {
    ZEVO_Component::OnCreated();
    if (autoLoadLoadout) Load();
    if (initializeMethod == InitializeMethod::OnCreated) Initialize();
}

void ZEVO_Customizer::OnEnabled() {
    ZEVO_Component::OnEnabled();
    if (initializeMethod == InitializeMethod::OnEnabled) Initialize();
}

void ZEVO_Customizer::OnStarted() {
    ZEVO_Component::OnStarted();
    if (initializeMethod == InitializeMethod::OnStarted) Initialize();
    else if (initializeMethod == InitializeMethod::DelayedOnePhysicsStep) StartRoutine(InitializeAfterPhysicsStep());
}

rw::Routine ZEVO_Customizer::InitializeAfterPhysicsStep() {
    co_await rw::WaitForPhysicsStep();
    Initialize();
}

void ZEVO_Customizer::RegisterInto(ZEVO_CarController& root) { root.Customizer(this); }
