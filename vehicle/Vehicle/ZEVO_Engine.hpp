// The engine module: turns the driver's throttle into engine speed and torque.
//
// Every frame the input stage (idle governor, fuel input, rev limiter) runs;
// every physics step the speed model (free revving against friction, or pulled
// toward the speed the driven wheels impose through the gear and final-drive
// ratios), turbo, temperature, torque, the over-speed feedback to the wheels and
// the output to the next drivetrain stage run in that order.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Curve.hpp"
#include "engine/core/Routine.hpp"
#include "vehicle/Base/ZEVO_Component.hpp"
#include "vehicle/Vehicle/ZEVO_Event_Output.hpp"
#include "vehicle/Vehicle/ZEVO_Output.hpp"

class ZEVO_WheelCollider;

class ZEVO_Engine : public ZEVO_Component {
    RW_TYPE(ZEVO_Engine, ZEVO_Component)
public:
    ZEVO_Engine();
    ~ZEVO_Engine() override;

    bool overrideEngineRPM = false;  // speed held by OverrideRPM; speed model and input stage skipped
    bool engineRunning = true;
    bool engineStarting = false;   // the start routine is under way
    float engineRPM = 0.0f;        // rpm, smoothed
    float minEngineRPM = 750.0f;   // rpm, idle
    float maxEngineRPM = 7000.0f;  // rpm, the rev limit
    float engineAccelerationRate =
        0.75f;  // × 8500 rpm/s of free revving at full fuel; rewritten each step with dynamic acceleration
    bool enableDynamicAcceleration = false;
    float baseEngineAccelerationRate = 0.75f;  // × 8500 rpm/s, the authored acceleration rate
    float engineCouplingToWheelsRate = 1.5f;   // 1/s, how fast the engine follows the speed the wheels imply
    float engineDecelerationRate = 0.35f;      // × 7200 rpm/s of drag with the clutch open
    float wantedEngineRPMRaw = 0.0f;           // rpm, unsmoothed target
    float engineVelocity = 0.0f;               // rpm/s, velocity state of the smoothing
    rw::AnimationCurve NMCurve;                // torque fraction by engine speed
    bool autoCreateNMCurve = true;
    float maximumTorqueAsNM = 200.0f;  // N·m, peak torque
    float peakRPM = 4000.0f;           // rpm of the peak torque
    bool engineRevLimiter = true;
    bool cutFuel = false;                  // status: a rev-limiter cut phase (the speed limiter writes it too)
    float revLimiterCutFrequency = 15.0f;  // Hz, cut cycles per second
    float revLimiterTimer = 0.0f;          // s
    bool turboCharged = false;
    float turboChargePsi = 0.0f;            // psi of boost now
    float turboChargePsi_Old = 0.0f;        // psi, last step
    float maxTurboChargePsi = 12.0f;        // psi
    float turboChargerCoEfficient = 1.25f;  // factor on the torque at full boost
    bool turboBlowOut = false;              // blow-off of this step (for the sound)
    float multiplier = 1.0f;                // one-shot torque factor for the next torque computation
    float engineFriction = 0.2f;            // factor of the engine's speed-losing drag
    float engineInertia = 0.2f;             // the engine speed's smoothing time is 0.35 s × this
    float sensitiveEngineInertia = 1.0f;    // inertia in use (eased toward engineInertia)
    float engineLoad = 0.0f;                // 0..1
    float producedTorqueAsNM = 0.0f;        // N·m leaving the engine this step
    float fuelInput = 0.0f;                 // throttle plus idle input, 0..1
    float idleInput = 0.0f;                 // idle governor, 0..1
    bool simulateEngineTemperature = false;
    float engineTemperature = 85.0f;   // °C
    float optimalTemperature = 85.0f;  // °C
    float ambientTemperature = 20.0f;  // °C
    bool enableVVT = false;
    glm::vec2 vvtOptimalRange{3000.0f, 6000.0f};
    float vvtTorqueMultiplier = 1.1f;  // factor inside the valve-timing range
    bool enableKnockDetection = false;
    float knockFactor = 0.0f;         // 0..1
    float maximumSpeed = 240.0f;      // km/h top speed the final drives are derived from
    float maximumSpeed_Old = 240.0f;  // km/h
    ZEVO_Event_Output outputEvent;
    ZEVO_Output output;
    float turboBlowOffMinPsi = 5.0f;     // psi needed for a blow-off
    float throttleLiftThreshold = 0.1f;  // 0..1 throttle drop that counts as a lift
    float lastFuelInput = 0.0f;          // 0..1

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

    void StartEngine();
    void StopEngine();
    void OverrideRPM(float targetRPM);
    void DisableOverride();
    void SetTorqueMultiplier(float value);
    void Multiply(float value);
    void UpdateMaximumSpeed();
    void RetrieveMaximumSpeed();
    void Reload() override;
    void Output();

    // --- the stages (dt is the frame or step length) ---
    void CheckAndCreateNMCurve();
    void Inputs(float dt);
    void RevLimiter(float dt);
    void RPM(float dt);
    void CheckEngineRPMForWheelFeedback(float dt);
    void TurboCharger(float dt);
    void EngineTemperature(float dt);
    void GenerateKW();
    void NegativeFeedback();
    void ApplyNegativeFeedbackToWheel(ZEVO_WheelCollider* wheel, float targetSpeed);

    // --- pure helpers ---
    // The three-key torque curve (min, 0.7), (peak, 1), (max, 0.85).
    static rw::AnimationCurve BuildNMCurve(float minRPM, float peakRPM, float maxRPM);
    // The idle governor's input from the smoothed speed and the raw target.
    static float IdleInput(float engineRPM, float wantedRaw, float minRPM);
    // True in the first 0.3 of every cut period of the rev limiter.
    static bool RevLimiterCutPhase(float timer, float frequency);

private:
    rw::Routine StartEngineDelayed();

protected:
    void RegisterInto(ZEVO_CarController& root) override;
};
