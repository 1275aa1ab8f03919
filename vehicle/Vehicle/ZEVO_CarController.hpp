// The root component of a vehicle. Runs its physics step before every other
// vehicle module: takes the driver's inputs from the input module, reads back
// what the modules made of them and aggregates the drivetrain into plain
// fields for cameras, HUDs, AI drivers and the game layer. Applies the selected
// handling preset, announces the vehicle through the package events, receives
// the engine messages "SetCanControl" and "SetEngine" and forwards collisions
// to the damage, particle and sound modules.
#pragma once

#include <vector>

#include "engine/core/Routine.hpp"
#include "engine/core/Event.hpp"
#include "vehicle/Base/ZEVO_MainComponent.hpp"

class ZEVO_TrailerController;

class ZEVO_CarController : public ZEVO_MainComponent {
    RW_TYPE(ZEVO_CarController, ZEVO_MainComponent)
public:
    ZEVO_CarController();
    ~ZEVO_CarController() override;

    bool canControl = true;            // the vehicle takes driver input
    bool externalControl = false;      // another controller (an AI driver) drives the vehicle
    bool ineffectiveBehavior = false;  // this vehicle ignores the selected handling preset

    float engineRPM = 0.0f;        // rpm, copied from the engine
    float minEngineRPM = 800.0f;   // rpm idle speed, copied from the engine
    float maxEngineRPM = 8000.0f;  // rpm, copied from the engine
    int currentGear = 0;
    float currentGearRatio = 1.0f;                // ratio of the gear in use
    float lastGearRatio = 1.0f;                   // ratio of the top gear
    float differentialRatio = 1.0f;               // final drive ratio (mean over the active differentials)
    float speed = 0.0f;                           // signed forward speed, km/h
    float wheelRPM2Speed = 0.0f;                  // road speed implied by the powered wheels, km/h
    float maximumSpeed = 0.0f;                    // road speed at maximum engine speed in top gear, km/h
    float tractionWheelRPM2EngineRPM = 0.0f;      // rpm the powered wheels imply at the engine
    float targetWheelSpeedForCurrentGear = 0.0f;  // km/h at the current engine speed and gear
    float producedEngineTorque = 0.0f;            // N·m
    float producedGearboxTorque = 0.0f;           // N·m
    float producedDifferentialTorque = 0.0f;      // N·m, mean over the active differentials
    int direction = 1;                            // -1 in reverse gear
    bool engineStarting = false;
    bool engineRunning = false;
    bool shiftingNow = false;
    bool NGearNow = false;
    bool reversingNow = false;
    float steerAngle = 0.0f;  // degrees, front axle

    // Inputs as the modules actually apply them (read back every step).
    float fuelInput_V = 0.0f;       // 0..1
    float throttleInput_V = 0.0f;   // 0..1
    float brakeInput_V = 0.0f;      // 0..1
    float steerInput_V = 0.0f;      // -1..1
    float handbrakeInput_V = 0.0f;  // 0..1
    float clutchInput_V = 0.0f;     // 0..1
    float gearInput_V = 1.0f;       // 0..1
    float nosInput_V = 0.0f;        // 0..1

    // Inputs as received from the input module; the modules read these.
    float throttleInput_P = 0.0f;   // 0..1
    float brakeInput_P = 0.0f;      // 0..1
    float steerInput_P = 0.0f;      // -1..1
    float handbrakeInput_P = 0.0f;  // 0..1
    float clutchInput_P = 0.0f;     // 0..1
    float nosInput_P = 0.0f;        // 0..1

    bool lowBeamLights = false;
    bool highBeamLights = false;
    bool indicatorsLeftLights = false;
    bool indicatorsRightLights = false;
    bool indicatorsAllLights = false;

    float physicalSpeed() const { return speed; }
    float absoluteSpeed() const { return speed < 0.0f ? -speed : speed; }
    // Any axle of the axle manager reports a grounded wheel.
    bool IsGrounded();
    // The trailer held by the add-on registry's trailer attacher while it is
    // attached; none otherwise.
    ZEVO_TrailerController* ConnectedTrailer();
    // The body of the trailer this vehicle tows, when one is attached; none otherwise.
    rw::Rigidbody* ConnectedTrailerBody();

    void SetCanControl(bool state);
    // Engine running flag at once, without the start delay (engine message "SetEngine").
    void SetEngine(bool state);
    void StartEngine();
    void KillEngine();
    bool IsControllableByPlayer() const { return canControl && !externalControl; }

    float GetFinalDriveRatio();
    float GetAverageWheelRadius(const std::vector<ZEVO_Axle*>& axles);
    float GetAverageWheelRPM(const std::vector<ZEVO_Axle*>& axles);
    float GetAverageWheelSlip(const std::vector<ZEVO_Axle*>& axles);
    float GetAverageWheelRadius(ZEVO_Axle* axle);

    // Called by a wheel when it goes flat or is repaired.
    void OnWheelDeflated();
    void OnWheelInflated();

    // Handler of the behaviour-changed event: applies the selected preset one
    // physics step later.
    void CheckBehavior();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnPhysicsStep() override;
    void OnContactBegin(const rw::Contact& contact) override;
    void OnContactStay(const rw::Contact& contact) override;
    void OnContactEnd(const rw::Contact& contact) override;

private:
    rw::Routine CheckBehaviorDelayed();
    void ApplyBehavior();
    void ReadInputs();
    void ReadBack();
    void AggregateDrivetrain();

    rw::SubscriptionId behaviorSubscription_ = 0;
    rw::RoutineHandle behaviorRoutine_;
};
