// Base of the vehicle root: lazily cached getters for every module of the
// vehicle, the axle role lists, the front and rear axle, assembly on creation
// and the reset of the root's aggregate fields.
//
// Getters cost one handle check once cached; a destroyed module counts as
// missing and is searched again.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"
#include "vehicle/Base/IZEVO_Component.hpp"
#include "vehicle/Base/IZEVO_UpgradeComponent.hpp"
#include "vehicle/Base/ZEVO_TryGetComponentInChildren.hpp"

namespace rw {
class Rigidbody;
}

class ZEVO_CarController;
class ZEVO_Settings;
class ZEVO_Input;
class ZEVO_Engine;
class ZEVO_Clutch;
class ZEVO_Gearbox;
class ZEVO_Differential;
class ZEVO_Axles;
class ZEVO_Axle;
class ZEVO_WheelCollider;
class ZEVO_Damage;
class ZEVO_OtherAddons;
class ZEVO_Lights;
class ZEVO_Audio;
class ZEVO_Particles;
class ZEVO_AeroDynamics;
class ZEVO_Stability;
class ZEVO_Lod;
class ZEVO_Customizer;

class ZEVO_MainComponent : public rw::Component {
    RW_TYPE(ZEVO_MainComponent, rw::Component)
public:
    ZEVO_MainComponent();
    ~ZEVO_MainComponent() override;

    // Run-time copy of the settings.
    ZEVO_Settings* ZEVOSettings();
    void ZEVOSettings(std::shared_ptr<ZEVO_Settings> value);

    // Every module below the root, inactive ones included (filled on creation).
    std::vector<IZEVO_Component*> components;
    // Every upgrade manager below the root (empty until creation).
    std::vector<IZEVO_UpgradeComponent*> upgradeComponents;

    // --- the root object itself ---
    ZEVO_CarController* CarController();
    void CarController(ZEVO_CarController* value);
    rw::Rigidbody* Rigid();

    // --- first module on a direct child of the root ---
    ZEVO_Input* Inputs();
    void Inputs(ZEVO_Input* value);
    ZEVO_Engine* Engine();
    void Engine(ZEVO_Engine* value);
    ZEVO_Clutch* Clutch();
    void Clutch(ZEVO_Clutch* value);
    ZEVO_Gearbox* Gearbox();
    void Gearbox(ZEVO_Gearbox* value);
    ZEVO_Axles* AxleManager();
    void AxleManager(ZEVO_Axles* value);
    ZEVO_Damage* Damage();
    void Damage(ZEVO_Damage* value);
    ZEVO_OtherAddons* OtherAddonsManager();
    void OtherAddonsManager(ZEVO_OtherAddons* value);
    ZEVO_Lights* Lights();
    void Lights(ZEVO_Lights* value);
    ZEVO_Audio* Audio();
    void Audio(ZEVO_Audio* value);
    ZEVO_Particles* Particles();
    void Particles(ZEVO_Particles* value);
    ZEVO_AeroDynamics* AeroDynamics();
    void AeroDynamics(ZEVO_AeroDynamics* value);
    ZEVO_Stability* Stability();
    void Stability(ZEVO_Stability* value);
    ZEVO_Lod* LOD();
    void LOD(ZEVO_Lod* value);
    ZEVO_Customizer* Customizer();
    void Customizer(ZEVO_Customizer* value);

    // --- modules anywhere below the root, inactive ones included ---
    // Searched only while never searched (an empty result stays).
    const std::vector<rw::Ref<ZEVO_Differential>>& Differentials();
    void Differentials(std::vector<rw::Ref<ZEVO_Differential>> value);
    // Searches the differentials again.
    void UpdateDifferentials();
    // Searched again whenever the cache is empty.
    const std::vector<rw::Ref<ZEVO_WheelCollider>>& AllWheelColliders();
    void AllWheelColliders(std::vector<rw::Ref<ZEVO_WheelCollider>> value);

    // --- derived, recomputed on every read ---
    // The axle whose left wheel sits furthest forward / backward (local z);
    // none with fewer than two usable axles. Axles without a left wheel are skipped.
    ZEVO_Axle* FrontAxle();
    ZEVO_Axle* RearAxle();
    // Refilled in place on every read, in axle-list order; the same list object
    // is returned every time.
    std::vector<ZEVO_Axle*>& PoweredAxles();
    std::vector<ZEVO_Axle*>& BrakedAxles();
    std::vector<ZEVO_Axle*>& SteeredAxles();
    std::vector<ZEVO_Axle*>& HandbrakedAxles();
    // Differentials that exist, are enabled, sit on an active object and drive an axle.
    int ActiveDifferentials();
    // World position of the child "_CenterPosition", created on first read at
    // the centre of the vehicle's render bounds.
    glm::vec3 CenterPosition();

    // Assembly on creation: reads every getter once, collects and initializes
    // every module below the root.
    void GetAllComponents();
    // Zeroes the root's aggregate and input fields (run on every enable of the root).
    void ResetVehicle();

    void OnCreated() override;

protected:
    template <class T>
    T* FindDirect(rw::Ref<T>& cache) {
        if (T* t = cache.Get()) return t;
        T* found = ZEVO_TryGetComponentInChildren::Get<T>(transform());
        if (found) cache = found;
        return found;
    }

private:
    std::shared_ptr<ZEVO_Settings> settings_;
    rw::Ref<ZEVO_CarController> carController_;
    rw::Ref<rw::Rigidbody> rigid_;
    rw::Ref<ZEVO_Input> inputs_;
    rw::Ref<ZEVO_Engine> engine_;
    rw::Ref<ZEVO_Clutch> clutch_;
    rw::Ref<ZEVO_Gearbox> gearbox_;
    std::vector<rw::Ref<ZEVO_Differential>> differentials_;
    bool differentialsSearched_ = false;
    rw::Ref<ZEVO_Axles> axleManager_;
    std::vector<ZEVO_Axle*> poweredAxles_;
    std::vector<ZEVO_Axle*> brakedAxles_;
    std::vector<ZEVO_Axle*> steeredAxles_;
    std::vector<ZEVO_Axle*> handbrakedAxles_;
    rw::Ref<ZEVO_Damage> damage_;
    rw::Ref<ZEVO_OtherAddons> otherAddonsManager_;
    rw::Ref<ZEVO_Lights> lights_;
    rw::Ref<ZEVO_Audio> audio_;
    rw::Ref<ZEVO_Particles> particles_;
    rw::Ref<ZEVO_AeroDynamics> aeroDynamics_;
    rw::Ref<ZEVO_Stability> stability_;
    rw::Ref<ZEVO_Lod> lod_;
    rw::Ref<ZEVO_Customizer> customizer_;
    std::vector<rw::Ref<ZEVO_WheelCollider>> allWheelColliders_;
    rw::Ref<rw::SceneObject> centerPosition_;
};
