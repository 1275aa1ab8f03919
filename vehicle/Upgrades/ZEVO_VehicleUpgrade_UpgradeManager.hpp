// Performance upgrades: four stat components (engine torque, brake torque,
// handling helpers, top speed), each with a level 0..5 that moves the car's
// own value linearly toward value × efficiency at level 5, and the manager
// below the customizer that holds them and stores their levels in the loadout.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Object.hpp"
#include "vehicle/Base/ZEVO_Component.hpp"
#include "vehicle/Base/ZEVO_UpgradeComponent.hpp"

class ZEVO_Axle;

// Engine torque: the engine's maximumTorqueAsNM.
class ZEVO_VehicleUpgrade_Engine : public ZEVO_Component {
    RW_TYPE(ZEVO_VehicleUpgrade_Engine, ZEVO_Component)
public:
    int engineLevel = 0;       // 0..5
    float defEngine = -1.0f;   // N·m, the car's own torque; at or below 0 not captured yet
    float efficiency = 1.15f;  // multiplier reached at level 5

    int EngineLevel() const { return engineLevel; }
    // Sets the level; values above 5 are ignored.
    void EngineLevel(int value) {
        if (value <= 5) engineLevel = value;
    }
    using ZEVO_Component::Initialize;
    // Applies the current level to the engine.
    void Initialize();
    // Applies the current level to the engine.
    void UpdateStats();
    // Level 0 and the captured torque back on the engine.
    void Restore();
    void OnFrame() override;
};

// Brake torque: maxBrakeTorque of every axle.
class ZEVO_VehicleUpgrade_Brake : public ZEVO_Component {
    RW_TYPE(ZEVO_VehicleUpgrade_Brake, ZEVO_Component)
public:
    int brakeLevel = 0;       // 0..5
    float defBrake = -1.0f;   // N·m, the car's own brake torque; at or below 0 not captured yet
    float efficiency = 1.2f;  // multiplier reached at level 5

    int BrakeLevel() const { return brakeLevel; }
    // Sets the level; values above 5 are ignored.
    void BrakeLevel(int value) {
        if (value <= 5) brakeLevel = value;
    }
    using ZEVO_Component::Initialize;
    // Applies the current level to every axle.
    void Initialize();
    // Applies the current level to every axle.
    void UpdateStats();
    // Level 0 and the captured brake torque back on every axle.
    void Restore();

private:
    // Each axle's own base, in proportion to defBrake: a car with a front/rear
    // brake balance keeps it at every level.
    float AxleBase(ZEVO_Axle* axle, float frontOwn);
    std::vector<std::pair<rw::Ref<ZEVO_Axle>, float>> axleBases_;
};

// Handling: the stability module's traction helper, which the steering helper follows.
class ZEVO_VehicleUpgrade_Handling : public ZEVO_Component {
    RW_TYPE(ZEVO_VehicleUpgrade_Handling, ZEVO_Component)
public:
    int handlingLevel = 0;      // 0..5
    float defHandling = -1.0f;  // the car's own traction helper strength; at or below 0 not captured yet
    float efficiency = 1.2f;    // multiplier reached at level 5

    int HandlingLevel() const { return handlingLevel; }
    // Sets the level; values above 5 are ignored.
    void HandlingLevel(int value) {
        if (value <= 5) handlingLevel = value;
    }
    using ZEVO_Component::Initialize;
    // Applies the current level to the stability module.
    void Initialize();
    // Applies the current level to the stability module.
    void UpdateStats();
    // Level 0 and the captured helper strengths back.
    void Restore();
    void OnFrame() override;
};

// Top speed: the engine's maximumSpeed and, through it, the final drives.
class ZEVO_VehicleUpgrade_Speed : public ZEVO_Component {
    RW_TYPE(ZEVO_VehicleUpgrade_Speed, ZEVO_Component)
public:
    int speedLevel = 0;         // 0..5
    float defMaxSpeed = -1.0f;  // km/h, the car's own top speed; at or below 0 not captured yet
    float efficiency = 1.1f;    // multiplier reached at level 5

    int SpeedLevel() const { return speedLevel; }
    // Sets the level; values above 5 are ignored.
    void SpeedLevel(int value) {
        if (value <= 5) speedLevel = value;
    }
    using ZEVO_Component::Initialize;
    // Applies the current level to the engine's top speed.
    void Initialize();
    // Applies the current level to the engine's top speed.
    void UpdateStats();
    // Level 0 and the captured top speed back.
    void Restore();
};

class ZEVO_VehicleUpgrade_UpgradeManager : public ZEVO_UpgradeComponent {
    RW_TYPE(ZEVO_VehicleUpgrade_UpgradeManager, ZEVO_UpgradeComponent)
public:
    rw::Ref<ZEVO_VehicleUpgrade_Engine> engine;
    rw::Ref<ZEVO_VehicleUpgrade_Brake> brake;
    rw::Ref<ZEVO_VehicleUpgrade_Handling> handling;
    rw::Ref<ZEVO_VehicleUpgrade_Speed> speed;

    // The stat component of each class: cached, else the first among the children, else a new child.
    ZEVO_VehicleUpgrade_Engine* Engine();
    ZEVO_VehicleUpgrade_Brake* Brake();
    ZEVO_VehicleUpgrade_Handling* Handling();
    ZEVO_VehicleUpgrade_Speed* Speed();

    // The level of each class, 0 without its component.
    int EngineLevel();
    int HandlingLevel();
    int BrakeLevel();
    int SpeedLevel();

    using ZEVO_UpgradeComponent::Initialize;
    // Takes the four levels from the loadout and applies them.
    void Initialize();
    // One level up (below 5), stored in the loadout and saved.
    void UpgradeEngine();
    void UpgradeHandling();
    void UpgradeBrake();
    void UpgradeSpeed();
    // Sets a level 0..5 and applies it without touching the loadout.
    void UpgradeEngineWithoutSave(int level);
    void UpgradeBrakeWithoutSave(int level);
    void UpgradeHandlingWithoutSave(int level);
    void UpgradeSpeedWithoutSave(int level);
    // Every class back to level 0 and the car's own values.
    void Restore();
};
