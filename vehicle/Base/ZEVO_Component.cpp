#include "vehicle/Base/ZEVO_Component.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "vehicle/Customization/ZEVO_Customizer.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Manager/ZEVO_Singleton.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Settings/ZEVO_ChangableWheels.hpp"
#include "vehicle/Settings/ZEVO_GroundMaterials.hpp"
#include "vehicle/Settings/ZEVO_RuntimeSettings.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"
#include "vehicle/Vehicle/ZEVO_Axle.hpp"
#include "vehicle/Vehicle/ZEVO_Axles.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Clutch.hpp"
#include "vehicle/Vehicle/ZEVO_Damage.hpp"
#include "vehicle/Vehicle/ZEVO_Differential.hpp"
#include "vehicle/Vehicle/ZEVO_Engine.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"
#include "vehicle/Vehicle/ZEVO_Input.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"
#include "ai/ZEVO_AI.hpp"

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
    if (root) Register(root, this);
    return root;
}

void ZEVO_Component::CarController(ZEVO_CarController* value) { carController_ = value; }

void ZEVO_Component::Initialize(ZEVO_CarController* connectedCarController) {
    carController_ = connectedCarController;
    Register(CarController(), this);
}

namespace {

// Fills an add-on slot of the root's registry; without a registry the add-on
// switches itself off silently.
template <class T>
void RegisterAddon(ZEVO_CarController* root, T* addon, void (ZEVO_OtherAddons::*set)(T*)) {
    ZEVO_OtherAddons* registry = root->OtherAddonsManager();
    if (!registry) {
        addon->SetEnabled(false);
        return;
    }
    (registry->*set)(addon);
}

}  // namespace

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

    // First match in this order; a subclass matches its base. Modules that
    // come with later parts of the package (aerodynamics, audio, lights and
    // lamps, stability, particles, customizer, level of detail, and the other
    // add-ons) get their rows here when they arrive; until then they only
    // store their root (the slots are in place on the root and the registry).
    if (auto* engine = dynamic_cast<ZEVO_Engine*>(component)) {
        carController->Engine(engine);
    } else if (auto* clutch = dynamic_cast<ZEVO_Clutch*>(component)) {
        carController->Clutch(clutch);
    } else if (auto* gearbox = dynamic_cast<ZEVO_Gearbox*>(component)) {
        carController->Gearbox(gearbox);
    } else if (dynamic_cast<ZEVO_Differential*>(component)) {
        carController->UpdateDifferentials();
    } else if (auto* axles = dynamic_cast<ZEVO_Axles*>(component)) {
        carController->AxleManager(axles);
    } else if (auto* axle = dynamic_cast<ZEVO_Axle*>(component)) {
        ZEVO_Axles* manager = carController->AxleManager();
        if (!manager) {
            axle->SetEnabled(false);
        } else {
            bool listed = false;
            for (const auto& a : manager->_axles) listed = listed || a.Get() == axle;
            if (!listed) manager->_axles.emplace_back(axle);
        }
    } else if (dynamic_cast<ZEVO_WheelCollider*>(component)) {
        // nothing
    } else if (auto* input = dynamic_cast<ZEVO_Input*>(component)) {
        carController->Inputs(input);
    } else if (auto* damage = dynamic_cast<ZEVO_Damage*>(component)) {
        carController->Damage(damage);
    } else if (auto* registry = dynamic_cast<ZEVO_OtherAddons*>(component)) {
        carController->OtherAddonsManager(registry);
    } else if (auto* ai = dynamic_cast<ZEVO_AI*>(component)) {
        RegisterAddon<ZEVO_AI>(carController, ai, &ZEVO_OtherAddons::AI);
    } else if (auto* customizer = dynamic_cast<ZEVO_Customizer*>(component)) {
        // customizer
        carController->Customizer(customizer);
    }
}

void ZEVO_Component::CheckOnEnableDisable() {
    if (auto* engine = dynamic_cast<ZEVO_Engine*>(this)) engine->Reload();
    else if (auto* clutch = dynamic_cast<ZEVO_Clutch*>(this)) clutch->Reload();
    else if (auto* gearbox = dynamic_cast<ZEVO_Gearbox*>(this)) gearbox->Reload();
    else if (auto* differential = dynamic_cast<ZEVO_Differential*>(this)) differential->Reload();
    else if (auto* axle = dynamic_cast<ZEVO_Axle*>(this)) axle->Reload();
    else if (auto* wheel = dynamic_cast<ZEVO_WheelCollider*>(this)) wheel->Reload();
    else if (auto* ai = dynamic_cast<ZEVO_AI*>(this)) ai->Reload();
    else if (auto* input = dynamic_cast<ZEVO_Input*>(this)) input->ResetInputs();
    else if (auto* damage = dynamic_cast<ZEVO_Damage*>(this)) damage->Reload();
    // customizer
    else if (auto* customizer = dynamic_cast<ZEVO_Customizer*>(this)) customizer->Reload();
    // The other reloading modules (aerodynamics, audio, lamps and lights,
    // limiter, nitrous, recorder, stability, dashboard, customizer, wheel blur,
    // fuel tank, body tilt, level of detail) get their rows when they arrive.
}

void ZEVO_Component::OnCreated() {
    if (CarController()) return;
    const std::string& typeName = Type().name;
    if (typeName == "ZEVO_Light" || typeName == "ZEVO_TrailerAttacher" || typeName == "ZEVO_WheelSlipParticles")
        return;
    rw::Log::Error("Couldn't find ZEVO_CarController in parent, this component named " + name() + " is disabled!");
    SetEnabled(false);
}

void ZEVO_Component::OnStarted() {}

void ZEVO_Component::OnEnabled() { CheckOnEnableDisable(); }

void ZEVO_Component::OnDisabled() { CheckOnEnableDisable(); }
