// Base of every vehicle module: lazy access to the run-time settings, the scene
// manager and the vehicle root, self-registration into the root and the reload
// dispatch on enable and disable.
#pragma once

#include <memory>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"
#include "vehicle/Base/IZEVO_Component.hpp"

class ZEVO_CarController;
class ZEVO_Settings;
class ZEVO_GroundMaterials;
class ZEVO_ChangableWheels;
class ZEVO_SceneManager;

class ZEVO_Component : public rw::Component, public IZEVO_Component {
    RW_TYPE(ZEVO_Component, rw::Component)
public:
    ZEVO_Component();
    ~ZEVO_Component() override;

    // Run-time copies of the settings assets (cached on first use).
    ZEVO_Settings* ZEVOSettings();
    ZEVO_GroundMaterials* ZEVOGroundMaterials();
    ZEVO_ChangableWheels* ZEVOChangableWheels();
    // The scene's vehicle hub (found or created on first use, then cached).
    ZEVO_SceneManager* ZEVOSceneManager();

    // The vehicle root. When not cached yet, the module's own object and its
    // parents (inactive ones too) are searched, and a found root gets this
    // module registered.
    ZEVO_CarController* CarController();
    // Only stores.
    void CarController(ZEVO_CarController* value);

    void Initialize(ZEVO_CarController* connectedCarController) override;
    // Stores the root and fills its slot for the component's kind (RegisterInto);
    // without a root the module logs an error and switches itself off.
    void Register(ZEVO_CarController* carController, IZEVO_Component* component);
    // Runs the module's reload after an enable or disable.
    void CheckOnEnableDisable();
    // Rebuilds the module's run-time state from its fields; nothing by default.
    virtual void Reload() {}

    void OnCreated() override;
    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;

protected:
    // Puts this module into the root's slot for its kind; kinds without a slot
    // keep the default, which does nothing. A subclass registers as its base
    // unless it overrides this.
    virtual void RegisterInto(ZEVO_CarController& root) { (void)root; }

private:
    std::shared_ptr<ZEVO_Settings> settings_;
    std::shared_ptr<ZEVO_GroundMaterials> groundMaterials_;
    std::shared_ptr<ZEVO_ChangableWheels> changableWheels_;
    rw::Ref<ZEVO_SceneManager> sceneManager_;
    rw::Ref<ZEVO_CarController> carController_;
};
