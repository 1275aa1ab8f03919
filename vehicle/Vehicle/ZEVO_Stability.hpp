// The driving aids of a vehicle. Every physics step it may run ABS (cuts brake
// torque on wheels that lock), ESP (brakes single wheels against a side slide),
// TCS (cuts motor torque on spinning wheels), the steering helper (damps
// sideways velocity and yaw, pushes the car along its steering), the traction
// helper (softens the front axle's side grip while the car slides toward the
// steering), the angular-drag helper (yaw damping that grows with speed), the
// drift-angle limiter and, when the selected handling preset asks for it, the
// drift mode that adds yaw torque and pushes.
//
// ABS, ESP and TCS act only through the wheels' cut and brake requests; the
// helpers act on the vehicle's rigid body directly.
#pragma once

#include <vector>

#include "vehicle/Base/ZEVO_Component.hpp"

class ZEVO_Axles;
class ZEVO_Axle;

class ZEVO_Stability : public ZEVO_Component {
    RW_TYPE(ZEVO_Stability, ZEVO_Component)
public:
    ZEVO_Stability();
    ~ZEVO_Stability() override;

    rw::Ref<ZEVO_Axles> AxleManager;  // taken at start
    rw::Ref<ZEVO_Axle> frontAxle;     // taken at start
    rw::Ref<ZEVO_Axle> rearAxle;      // taken at start
    // The root's role lists (the root refills them in place on every read).
    std::vector<ZEVO_Axle*>* poweredAxles = nullptr;
    std::vector<ZEVO_Axle*>* steeringAxles = nullptr;
    std::vector<ZEVO_Axle*>* brakedAxles = nullptr;

    bool ABS = true;
    bool ESP = true;
    bool TCS = true;
    float engageABSThreshold = 0.35f;  // |forward slip| × brake input
    float engageESPThreshold = 0.35f;  // |summed sideways slip| of an axle
    float engageTCSThreshold = 0.35f;  // |forward slip|
    float ABSIntensity = 1.0f;         // 0..1 share of the brake torque cut
    float ESPIntensity = 1.0f;
    float TCSIntensity = 1.0f;  // 0..1 share of the motor torque cut
    bool ABSEngaged = false;    // the aid acted in this step
    bool ESPEngaged = false;
    bool TCSEngaged = false;
    bool steeringHelper = true;
    bool tractionHelper = true;
    bool angularDragHelper = false;
    bool driftAngleLimiter = false;
    float maxDriftAngle = 35.0f;  // degrees
    float driftAngleCorrectionFactor = 5.0f;
    float steerHelperStrength = 0.025f;
    float tractionHelperStrength = 0.05f;
    float angularDragHelperStrength = 0.075f;
    float groundedFactor = 0.0f;    // 0..1, grows while grounded
    float wheelForceFactor = 0.0f;  // 0..1, share of the weight carried by the wheels

    void OnStarted() override;
    void OnPhysicsStep() override;

    // Share of the vehicle's weight the grounded wheels carry, 0..1.
    float GetWheelForceFactor();
    // Clears the engaged flags and the grounded factor, and gives the front
    // axle its full side grip back.
    void Reload() override;
    // Full side grip on the front axle (the traction helper's softening undone).
    void ReleaseFrontGrip();

    // --- the aids (each called by the step when switched on; dt the step length) ---
    void UpdateESP();
    void UpdateTCS();
    void UpdateABS();
    void SteerHelper(float dt);
    void TractionHelper();
    void AngularDragHelper(float dt);
    void LimitDriftAngle(float dt);
    void Drift();

protected:
    void RegisterInto(ZEVO_CarController& root) override;
};
