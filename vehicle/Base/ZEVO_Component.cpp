/*
 * Gives a vehicle module cached access to the run-time settings and the scene manager, and ties it
 * to its vehicle root. The root comes either from a lazy parent search in CarController() or from
 * outside through Initialize(); both routes lead to Register(), which stores it and lets the
 * module's own RegisterInto() fill a slot on the root. On creation a module that finds no root is
 * switched off, apart from three named types. Enabling and disabling both end in Reload().
 */
#include "vehicle/Base/ZEVO_Component.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "vehicle/Customization/ZEVO_Customizer.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Manager/ZEVO_Singleton.hpp"
#include "vehicle/Settings/ZEVO_ChangableWheels.hpp"
#include "vehicle/Settings/ZEVO_GroundMaterials.hpp"
#include "vehicle/Settings/ZEVO_RuntimeSettings.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(ZEVO_Component, t) {}

ZEVO_Component::ZEVO_Component() = default;
ZEVO_Component::~ZEVO_Component() = default;

ZEVO_Settings* ZEVO_Component::ZEVOSettings() {
    if (!settings_) settings_ = ZEVO_RuntimeSettings::ZEVOSettingsInstance();
    return settings_.get();
}

ZEVO_GroundMaterials* ZEVO_Component::ZEVOGroundMaterials() {
    if (!groundMaterials_) groundMaterials_ = ZEVO_RuntimeSettings::ZEVOGroundMaterialsInstance();
    return groundMaterials_.get();
}

ZEVO_ChangableWheels* ZEVO_Component::ZEVOChangableWheels() {
    if (!changableWheels_) changableWheels_ = ZEVO_RuntimeSettings::ZEVOChangableWheelsInstance();
    return changableWheels_.get();
}

ZEVO_SceneManager* ZEVO_Component::ZEVOSceneManager() {
    if (ZEVO_SceneManager* m = sceneManager_.Get()) return m;
    ZEVO_SceneManager* m = ZEVO_Singleton<ZEVO_SceneManager>::Instance();
    sceneManager_ = m;
    return m;
}

ZEVO_CarController* ZEVO_Component::CarController() {
    if (ZEVO_CarController* root = carController_.Get()) return root;
    ZEVO_CarController* root = GetComponentInParent<ZEVO_CarController>(true);
    carController_ = root;
    // Runs only on the call whose search finds the root; later calls return from the cached handle
    // above.
    if (root) Register(root, this);
    return root;
}

void ZEVO_Component::CarController(ZEVO_CarController* value) { carController_ = value; }

void ZEVO_Component::Initialize(ZEVO_CarController* connectedCarController) {
    carController_ = connectedCarController;
    // Reading the root back through CarController() lets a null argument fall back to the parent
    // search before Register() reports an error.
    Register(CarController(), this);
}

void ZEVO_Component::Register(ZEVO_CarController* carController, IZEVO_Component* component) {
    if (!carController) {
        auto* asComponent = dynamic_cast<rw::Component*>(component);
        rw::Log::Error("This component named " + (asComponent ? asComponent->ToString() : std::string("?")) +
                       " is missing ZEVO_CarController on parent. Be sure this component is a child object of the "
                       "ZEVO_CarController!");
        SetEnabled(false);
        return;
    }
    carController_ = carController;
    // RegisterInto() belongs to ZEVO_Component, so an object that implements just the interface
    // passes through here without filling a slot.
    if (auto* module = dynamic_cast<ZEVO_Component*>(component)) module->RegisterInto(*carController);
}

void ZEVO_Component::CheckOnEnableDisable() { Reload(); }

void ZEVO_Component::OnCreated() {
    if (CarController()) return;
    const std::string& typeName = Type().name;
    // These types may live without a vehicle root and stay enabled. The exact type name is
    // compared, so a subclass registered under another name is not exempt.
    if (typeName == "ZEVO_Light" || typeName == "ZEVO_TrailerAttacher" || typeName == "ZEVO_WheelSlipParticles") return;
    rw::Log::Error("Couldn't find ZEVO_CarController in parent, this component named " + name() + " is disabled!");
    SetEnabled(false);
}

void ZEVO_Component::OnStarted() {}

void ZEVO_Component::OnEnabled() { CheckOnEnableDisable(); }

void ZEVO_Component::OnDisabled() { CheckOnEnableDisable(); }
