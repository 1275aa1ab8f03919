#include "vehicle/Manager/IZEVO_BindingOverrideStore.hpp"

#include "engine/core/Persistence.hpp"

#if __has_include("control/Inputs/ZEVO_InputActions.hpp") && defined(ROADWEND_HAS_INPUT)
#include "control/Inputs/ZEVO_InputActions.hpp"
#define ZEVO_BINDINGS_FROM_ACTION_ASSET 1
#endif

namespace {

constexpr const char* kRebindsKey = "rebinds";

class PrefsBindingOverrideStore : public IZEVO_BindingOverrideStore {
public:
    void Load() override {
#ifdef ZEVO_BINDINGS_FROM_ACTION_ASSET
        if (!rw::Prefs::HasKey(kRebindsKey)) return;
        auto actions = ZEVO_InputActions::Instance();
        if (!actions || !actions->inputActions) return;
        actions->inputActions->LoadBindingOverridesFromPrefs(kRebindsKey);
#endif
    }
    void Save() override {
#ifdef ZEVO_BINDINGS_FROM_ACTION_ASSET
        auto actions = ZEVO_InputActions::Instance();
        if (!actions || !actions->inputActions) return;
        rw::Prefs::SetString(kRebindsKey, actions->inputActions->SaveBindingOverridesAsJson());
#endif
    }
};

std::shared_ptr<IZEVO_BindingOverrideStore>& Installed() {
    static std::shared_ptr<IZEVO_BindingOverrideStore> store = std::make_shared<PrefsBindingOverrideStore>();
    return store;
}

}  // namespace

IZEVO_BindingOverrideStore& IZEVO_BindingOverrideStore::Current() { return *Installed(); }

void IZEVO_BindingOverrideStore::Install(std::shared_ptr<IZEVO_BindingOverrideStore> store) {
    Installed() = store ? std::move(store) : std::make_shared<PrefsBindingOverrideStore>();
}
