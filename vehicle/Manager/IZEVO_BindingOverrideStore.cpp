/*
 * Keeps one process-wide store of input rebinds, with a default that moves the overrides as one
 * JSON string between the action asset and the preferences.
 */
#include "vehicle/Manager/IZEVO_BindingOverrideStore.hpp"

#include "engine/core/Persistence.hpp"

#include "vehicle/Settings/ZEVO_InputActions.hpp"

namespace {

constexpr const char* kRebindsKey = "rebinds";

class PrefsBindingOverrideStore : public IZEVO_BindingOverrideStore {
public:
    void Load() override {
        // Without a saved entry the asset keeps the bindings it has.
        if (!rw::Prefs::HasKey(kRebindsKey)) return;
        auto actions = ZEVO_InputActions::Instance();
        if (!actions || !actions->inputActions) return;
        actions->inputActions->LoadBindingOverridesFromPrefs(kRebindsKey);
    }
    void Save() override {
        auto actions = ZEVO_InputActions::Instance();
        if (!actions || !actions->inputActions) return;
        rw::Prefs::SetString(kRebindsKey, actions->inputActions->SaveBindingOverridesAsJson());
    }
};

// Built on first use and handed out by reference, so Install can swap the pointer itself.
std::shared_ptr<IZEVO_BindingOverrideStore>& Installed() {
    static std::shared_ptr<IZEVO_BindingOverrideStore> store = std::make_shared<PrefsBindingOverrideStore>();
    return store;
}

}  // namespace

IZEVO_BindingOverrideStore& IZEVO_BindingOverrideStore::Current() { return *Installed(); }

// Null becomes a new default, so Current can dereference unchecked; a reference taken from Current
// may dangle after a swap.
void IZEVO_BindingOverrideStore::Install(std::shared_ptr<IZEVO_BindingOverrideStore> store) {
    Installed() = store ? std::move(store) : std::make_shared<PrefsBindingOverrideStore>();
}
