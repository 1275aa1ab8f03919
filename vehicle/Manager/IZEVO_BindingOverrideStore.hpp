// Where the scene manager saves and loads the input binding overrides. The
// default store keeps the overrides of the vehicle action asset in the
// preference store under "rebinds"; the rebinding screens may install their own.
#pragma once

#include <memory>

class IZEVO_BindingOverrideStore {
public:
    virtual ~IZEVO_BindingOverrideStore() = default;
    virtual void Load() = 0;
    virtual void Save() = 0;

    // The store in use (the default one until another is installed).
    static IZEVO_BindingOverrideStore& Current();
    // Installs a store; null restores the default.
    static void Install(std::shared_ptr<IZEVO_BindingOverrideStore> store);
};
