/*
 * Assembles a vehicle and serves as the lookup point for its modules. Creation runs
 * GetAllComponents(), which warms the cached getters, collects the modules below the root and
 * hands each one the root through Initialize(). Modules with a slot may then store themselves
 * through the setters here, while a getter with an empty handle searches on its own. The axle
 * queries are built on the axle manager's list and computed afresh on each call. ResetVehicle()
 * works on the root's fields alone and leaves the modules' own state as it is.
 */
#include "vehicle/Vehicle/ZEVO_Lights.hpp"
#include "vehicle/Base/ZEVO_MainComponent.hpp"

#include "engine/physics/Physics.hpp"
#include "vehicle/Audio/ZEVO_Audio.hpp"
#include "vehicle/Base/ZEVO_GetBounds.hpp"
#include "vehicle/Customization/ZEVO_Customizer.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Others/ZEVO_Particles.hpp"
#include "vehicle/Settings/ZEVO_RuntimeSettings.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"
#include "vehicle/Vehicle/ZEVO_AeroDynamics.hpp"
#include "vehicle/Vehicle/ZEVO_Axle.hpp"
#include "vehicle/Vehicle/ZEVO_Axles.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Clutch.hpp"
#include "vehicle/Vehicle/ZEVO_Damage.hpp"
#include "vehicle/Vehicle/ZEVO_Differential.hpp"
#include "vehicle/Vehicle/ZEVO_Engine.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"
#include "vehicle/Vehicle/ZEVO_Input.hpp"
#include "vehicle/Vehicle/ZEVO_Lod.hpp"
#include "vehicle/Vehicle/ZEVO_Stability.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

RW_REGISTER(ZEVO_MainComponent, t) {}

ZEVO_MainComponent::ZEVO_MainComponent() = default;
ZEVO_MainComponent::~ZEVO_MainComponent() = default;

ZEVO_Settings* ZEVO_MainComponent::ZEVOSettings() {
    if (!settings_) settings_ = ZEVO_RuntimeSettings::ZEVOSettingsInstance();
    return settings_.get();
}
// Storing null makes the next read fetch the run-time instance again.
void ZEVO_MainComponent::ZEVOSettings(std::shared_ptr<ZEVO_Settings> value) { settings_ = std::move(value); }

// Looks on this object only, with no search of parents or children, because the root and this base
// share one scene object.
ZEVO_CarController* ZEVO_MainComponent::CarController() {
    if (ZEVO_CarController* c = carController_.Get()) return c;
    ZEVO_CarController* c = object().GetComponent<ZEVO_CarController>();
    carController_ = c;
    return c;
}
void ZEVO_MainComponent::CarController(ZEVO_CarController* value) { carController_ = value; }

rw::Rigidbody* ZEVO_MainComponent::Rigid() {
    if (rw::Rigidbody* r = rigid_.Get()) return r;
    rw::Rigidbody* r = object().GetComponent<rw::Rigidbody>();
    rigid_ = r;
    return r;
}

// The getters from here to Audio() work alike: FindDirect() returns the cached module or searches
// the direct children. A miss is not cached, so a module added later is found by the next read,
// but a missing one costs a search per call. Setting null empties the handle and so brings the
// search back.
ZEVO_Input* ZEVO_MainComponent::Inputs() { return FindDirect(inputs_); }
void ZEVO_MainComponent::Inputs(ZEVO_Input* value) { inputs_ = value; }
ZEVO_Engine* ZEVO_MainComponent::Engine() { return FindDirect(engine_); }
void ZEVO_MainComponent::Engine(ZEVO_Engine* value) { engine_ = value; }
ZEVO_Clutch* ZEVO_MainComponent::Clutch() { return FindDirect(clutch_); }
void ZEVO_MainComponent::Clutch(ZEVO_Clutch* value) { clutch_ = value; }
ZEVO_Gearbox* ZEVO_MainComponent::Gearbox() { return FindDirect(gearbox_); }
void ZEVO_MainComponent::Gearbox(ZEVO_Gearbox* value) { gearbox_ = value; }
ZEVO_Axles* ZEVO_MainComponent::AxleManager() { return FindDirect(axleManager_); }
void ZEVO_MainComponent::AxleManager(ZEVO_Axles* value) { axleManager_ = value; }
ZEVO_Damage* ZEVO_MainComponent::Damage() { return FindDirect(damage_); }
void ZEVO_MainComponent::Damage(ZEVO_Damage* value) { damage_ = value; }
ZEVO_Particles* ZEVO_MainComponent::Particles() { return FindDirect(particles_); }
void ZEVO_MainComponent::Particles(ZEVO_Particles* value) { particles_ = value; }
ZEVO_OtherAddons* ZEVO_MainComponent::OtherAddonsManager() { return FindDirect(otherAddonsManager_); }
void ZEVO_MainComponent::OtherAddonsManager(ZEVO_OtherAddons* value) { otherAddonsManager_ = value; }
ZEVO_Lights* ZEVO_MainComponent::Lights() { return FindDirect(lights_); }
void ZEVO_MainComponent::Lights(ZEVO_Lights* value) { lights_ = value; }
ZEVO_AeroDynamics* ZEVO_MainComponent::AeroDynamics() { return FindDirect(aeroDynamics_); }
void ZEVO_MainComponent::AeroDynamics(ZEVO_AeroDynamics* value) { aeroDynamics_ = value; }
ZEVO_Stability* ZEVO_MainComponent::Stability() { return FindDirect(stability_); }
void ZEVO_MainComponent::Stability(ZEVO_Stability* value) { stability_ = value; }
ZEVO_Lod* ZEVO_MainComponent::LOD() { return FindDirect(lod_); }
void ZEVO_MainComponent::LOD(ZEVO_Lod* value) { lod_ = value; }
ZEVO_Customizer* ZEVO_MainComponent::Customizer() { return FindDirect(customizer_); }
void ZEVO_MainComponent::Customizer(ZEVO_Customizer* value) { customizer_ = value; }
ZEVO_Audio* ZEVO_MainComponent::Audio() { return FindDirect(audio_); }
void ZEVO_MainComponent::Audio(ZEVO_Audio* value) { audio_ = value; }

const std::vector<rw::Ref<ZEVO_Differential>>& ZEVO_MainComponent::Differentials() {
    // The flag decides, not the list's size, so a vehicle without differentials is searched once
    // and not on each read.
    if (!differentialsSearched_) UpdateDifferentials();
    return differentials_;
}
void ZEVO_MainComponent::Differentials(std::vector<rw::Ref<ZEVO_Differential>> value) {
    differentials_ = std::move(value);
    // Marks even an empty list as final; without the flag the next read would search and overwrite
    // what was set.
    differentialsSearched_ = true;
}
void ZEVO_MainComponent::UpdateDifferentials() {
    differentials_.clear();
    for (ZEVO_Differential* d : GetComponentsInChildren<ZEVO_Differential>(true)) differentials_.emplace_back(d);
    differentialsSearched_ = true;
}

const std::vector<rw::Ref<ZEVO_WheelCollider>>& ZEVO_MainComponent::AllWheelColliders() {
    // A list that has entries is returned as it stands, so wheels added later do not appear in it
    // until it is replaced or emptied. Setting an empty list therefore forces a new search.
    if (allWheelColliders_.empty())
        for (ZEVO_WheelCollider* w : GetComponentsInChildren<ZEVO_WheelCollider>(true))
            allWheelColliders_.emplace_back(w);
    return allWheelColliders_;
}
void ZEVO_MainComponent::AllWheelColliders(std::vector<rw::Ref<ZEVO_WheelCollider>> value) {
    allWheelColliders_ = std::move(value);
}

namespace {

// The front (greatest) or rear (smallest) axle by its left wheel's local z;
// among equal values the later axle wins. Axles without a left wheel are skipped.
ZEVO_Axle* PickAxle(ZEVO_Axles* manager, bool front) {
    // A quick exit on the raw list size. Entries may still be null or lack a left wheel, so the
    // usable ones are counted again below.
    if (!manager || manager->Axles().size() < 2) return nullptr;
    ZEVO_Axle* best = nullptr;
    float bestZ = 0.0f;
    int usable = 0;
    for (const auto& ref : manager->Axles()) {
        ZEVO_Axle* axle = ref.Get();
        if (!axle) continue;
        ZEVO_WheelCollider* left = axle->leftWheelCollider.Get();
        if (!left) continue;
        const float z = left->transform().localPosition().z;
        ++usable;
        // With left wheels at z 1.4, -1.2 and -1.2, the front pick is the first axle. The rear
        // pick moves to the second and then to the third, because an equal value replaces the
        // earlier one.
        if (!best || (front ? z >= bestZ : z <= bestZ)) {
            best = axle;
            bestZ = z;
        }
    }
    // With a single usable axle the front and rear picks would be the same one, so neither is
    // reported.
    return usable >= 2 ? best : nullptr;
}

}  // namespace

ZEVO_Axle* ZEVO_MainComponent::FrontAxle() { return PickAxle(AxleManager(), true); }

ZEVO_Axle* ZEVO_MainComponent::RearAxle() { return PickAxle(AxleManager(), false); }

namespace {
// The role is passed as a pointer to a bool member, so one loop serves all four lists. Clearing
// comes before the manager check, so a vehicle without an axle manager gets an empty list and not
// the entries of an earlier read.
void FillRole(ZEVO_Axles* manager, std::vector<ZEVO_Axle*>& list, bool ZEVO_Axle::*flag) {
    list.clear();
    if (!manager) return;
    for (const auto& ref : manager->Axles())
        if (ZEVO_Axle* axle = ref.Get())
            if (axle->*flag) list.push_back(axle);
}
}  // namespace

// The returned reference is to a member that the next call clears and refills. Don't call this
// again while iterating over the result, and copy the list if it must outlast another read; the
// same holds for the three getters below.
std::vector<ZEVO_Axle*>& ZEVO_MainComponent::PoweredAxles() {
    FillRole(AxleManager(), poweredAxles_, &ZEVO_Axle::isPower);
    return poweredAxles_;
}
std::vector<ZEVO_Axle*>& ZEVO_MainComponent::BrakedAxles() {
    FillRole(AxleManager(), brakedAxles_, &ZEVO_Axle::isBrake);
    return brakedAxles_;
}
std::vector<ZEVO_Axle*>& ZEVO_MainComponent::SteeredAxles() {
    FillRole(AxleManager(), steeredAxles_, &ZEVO_Axle::isSteer);
    return steeredAxles_;
}
std::vector<ZEVO_Axle*>& ZEVO_MainComponent::HandbrakedAxles() {
    FillRole(AxleManager(), handbrakedAxles_, &ZEVO_Axle::isHandbrake);
    return handbrakedAxles_;
}

int ZEVO_MainComponent::ActiveDifferentials() {
    int count = 0;
    for (const auto& ref : Differentials()) {
        ZEVO_Differential* d = ref.Get();
        // Three differentials of which one has no connected axle give 2. Destroyed ones remain in
        // the list as empty handles and are passed over by the first test.
        if (d && d->isActiveAndEnabled() && d->object().activeSelf() && d->connectedAxle) ++count;
    }
    return count;
}

glm::vec3 ZEVO_MainComponent::CenterPosition() {
    // Once the marker exists, its position is the answer. It is a child of the vehicle and moves
    // along with it, so the bounds are measured once and later changes to the body's shape do not
    // shift the centre. If the marker is destroyed, the next read measures again.
    if (rw::SceneObject* marker = centerPosition_.Get()) return marker->transform().position();
    const glm::vec3 center = ZEVO_GetBounds::GetBoundsCenter(transform());
    rw::SceneObject* marker = rw::SceneObject::Create("_CenterPosition", &transform());
    // The measured centre is a world position, so it is set in world space after the marker has
    // been parented.
    marker->transform().SetPositionAndRotation(center, transform().rotation());
    centerPosition_ = marker;
    return marker->transform().position();
}

void ZEVO_MainComponent::GetAllComponents() {
    // When this object is itself the car controller, the cast supplies the root without a search.
    // Otherwise it gives null, and the next call looks for one on the same object.
    carController_ = dynamic_cast<ZEVO_CarController*>(this);
    CarController();
    Rigid();
    Engine();
    Clutch();
    Gearbox();
    Differentials();
    AxleManager();
    FrontAxle();
    RearAxle();
    AllWheelColliders();
    AeroDynamics();
    Stability();
    LOD();
    Customizer();
    Inputs();
    Stability();
    Damage();
    LOD();
    OtherAddonsManager();
    Lights();
    Audio();
    Particles();
    PoweredAxles();
    BrakedAxles();
    SteeredAxles();
    HandbrakedAxles();

    // Both lists hold plain pointers taken at this moment. They do not follow modules that are
    // added or destroyed afterwards; calling this method again rebuilds them and initializes each
    // module once more.
    components = GetComponentsInChildren<IZEVO_Component>(true);
    upgradeComponents = GetComponentsInChildren<IZEVO_UpgradeComponent>(true);
    ZEVO_CarController* root = CarController();
    // All modules are initialized before the first upgrade manager, so a manager can already reach
    // the registered modules through the root.
    for (IZEVO_Component* c : components) c->Initialize(root);
    for (IZEVO_UpgradeComponent* c : upgradeComponents) c->Initialize(root);
}

void ZEVO_MainComponent::ResetVehicle() {
    ZEVO_CarController* c = CarController();
    if (!c) return;
    c->engineRPM = 0.0f;
    c->currentGear = 0;
    // The ratios return to 1, the factor that changes nothing in a product, whereas speeds and
    // torques return to 0.
    c->currentGearRatio = 1.0f;
    c->lastGearRatio = 1.0f;
    c->differentialRatio = 1.0f;
    c->speed = 0.0f;
    c->wheelRPM2Speed = 0.0f;
    c->tractionWheelRPM2EngineRPM = 0.0f;
    c->targetWheelSpeedForCurrentGear = 0.0f;
    c->maximumSpeed = 0.0f;
    c->producedEngineTorque = 0.0f;
    c->producedGearboxTorque = 0.0f;
    c->producedDifferentialTorque = 0.0f;
    c->direction = 1;
    c->engineStarting = false;
    // The engine counts as stopped after a reset, so whoever resets a running vehicle has to start
    // it again.
    c->engineRunning = false;
    c->shiftingNow = false;
    c->NGearNow = false;
    c->reversingNow = false;
    c->steerAngle = 0.0f;
    c->fuelInput_V = c->throttleInput_V = c->brakeInput_V = c->steerInput_V = 0.0f;
    c->handbrakeInput_V = c->clutchInput_V = c->gearInput_V = c->nosInput_V = 0.0f;
    c->throttleInput_P = c->brakeInput_P = c->steerInput_P = 0.0f;
    c->handbrakeInput_P = c->clutchInput_P = c->nosInput_P = 0.0f;
    c->lowBeamLights = c->highBeamLights = false;
    c->indicatorsLeftLights = c->indicatorsRightLights = c->indicatorsAllLights = false;
}

void ZEVO_MainComponent::OnCreated() { GetAllComponents(); }
