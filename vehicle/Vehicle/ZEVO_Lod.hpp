// Level of detail: classifies the vehicle's distance to the main camera into
// one of four levels every frame and, when the level changes, switches the
// vehicle's costly modules on or off (wheel alignment and skid marks, the
// aerodynamics, stability and damage modules). Runs after the other vehicle
// modules.
#pragma once

#include <vector>

#include "vehicle/Base/ZEVO_Component.hpp"

class ZEVO_Lights;
class ZEVO_Audio;
class ZEVO_Particles;
class ZEVO_WheelBlur;
class ZEVO_WheelCollider;
class ZEVO_AeroDynamics;
class ZEVO_Stability;
class ZEVO_Damage;

class ZEVO_Lod : public ZEVO_Component {
    RW_TYPE(ZEVO_Lod, ZEVO_Component)
public:
    ZEVO_Lod();
    ~ZEVO_Lod() override;

    std::vector<rw::Ref<ZEVO_WheelCollider>> wheelColliders;  // copy of the root's wheels, taken on creation
    rw::Ref<ZEVO_Lights> lights;
    rw::Ref<ZEVO_Audio> audios;
    rw::Ref<ZEVO_AeroDynamics> aeroDynamics;
    rw::Ref<ZEVO_Stability> stability;
    rw::Ref<ZEVO_Damage> damage;
    rw::Ref<ZEVO_Particles> particles;
    rw::Ref<ZEVO_WheelBlur> wheelBlur;  // the add-on registry's, when the vehicle has one
    bool forceToFirstLevel = false;     // always level 0
    bool forceToLatestLevel = false;    // always level 2
    int currentLODLevel = 0;            // 0..3, level of this frame
    int currentLODLevel_Old = 0;        // level of the previous frame
    float lodFactor = 0.8f;             // distance scale setting

    // Distance scale between 0.5 and 1.5 from lodFactor.
    float LODFactor() const;
    // Level by the distance to the scene's main camera; 0 without one.
    int GetLODLevel();
    // Switches the modules for currentLODLevel.
    void LODLevelChanged();
    // Both levels 0, then applies level 0.
    void Reload() override;

    // Level for a distance d (m) and distance scale F.
    static int LevelForDistance(float d, float F);

    void OnCreated() override;
    void OnEnabled() override;
    void OnFrame() override;

protected:
    void RegisterInto(ZEVO_CarController& root) override;
};
