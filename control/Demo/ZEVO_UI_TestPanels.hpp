// The test panels of the blank demo: the input override panel (sliders drive
// a vehicle through its input module's override) and the static API panel.
#pragma once

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"
#include "vehicle/Base/ZEVO_Inputs.hpp"

namespace rw {
class Slider;
class Text;
class ObjectTemplate;
}  // namespace rw
class ZEVO_CarController;

class ZEVO_UI_OverrideVehicleExample : public rw::Component {
    RW_TYPE(ZEVO_UI_OverrideVehicleExample, rw::Component)
public:
    rw::Ref<ZEVO_CarController> targetVehicle;
    bool takePlayerVehicle = true;  // follow the player vehicle every frame
    ZEVO_InputsRef newInputs = ZEVO_NewInputs();
    bool overrideNow = false;
    rw::Ref<rw::Slider> throttle, brake, steering, handbrake, nos;
    rw::Ref<rw::Text> statusText;

    // Hands the panel's record to the vehicle from now on.
    void EnableOverride();
    // Gives the vehicle back its own input.
    void DisableOverride();

    void OnFrame() override;
};

class ZEVO_UI_APITest : public rw::Component {
    RW_TYPE(ZEVO_UI_APITest, rw::Component)
public:
    std::shared_ptr<rw::ObjectTemplate> spawnableVehicle;
    rw::Ref<ZEVO_CarController> spawnedVehicle;

    // Spawns spawnableVehicle at the main camera's pose through the static API.
    void SpawnZEV();
    // Registers the spawned vehicle as the player vehicle, or deregisters the player vehicle.
    void Register(bool state);
    // Sets the spawned vehicle's canControl.
    void SetCanControl(bool state);
    // Starts or stops the spawned vehicle's engine.
    void SetEngine(bool state);
};
