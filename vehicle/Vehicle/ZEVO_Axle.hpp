// One axle: a left and a right wheel with their models and what the axle does
// (driven, steered, braked, handbraked, each with a multiplier). Every physics
// step it turns the steering toward the input, turns brake and handbrake inputs
// into torques, runs its anti-roll bar and pushes everything into its wheels.
#pragma once

#include "vehicle/Base/ZEVO_Component.hpp"

class ZEVO_WheelCollider;

class ZEVO_Axle : public ZEVO_Component {
    RW_TYPE(ZEVO_Axle, ZEVO_Component)
public:
    ZEVO_Axle();
    ~ZEVO_Axle() override;

    rw::Ref<rw::SceneObject> leftWheelModel;
    rw::Ref<rw::SceneObject> rightWheelModel;
    rw::Ref<ZEVO_WheelCollider> leftWheelCollider;
    rw::Ref<ZEVO_WheelCollider> rightWheelCollider;
    float antirollForce = 500.0f;  // N at a full suspension-travel difference between the two wheels
    bool isPower = false;          // also set by the axle's differential every step
    bool isSteer = false;
    bool isBrake = false;
    bool isHandbrake = false;
    float powerMultiplier = 1.0f;      // factor on the received motor torque
    float steerMultiplier = 1.0f;      // negative steers the other way
    float brakeMultiplier = 1.0f;      // factor on the brake torque
    float handbrakeMultiplier = 1.0f;  // factor on the handbrake torque
    float throttleInput = 0.0f;        // 0..1
    float brakeInput = 0.0f;           // 0..1
    float steerInput = 0.0f;           // -1..1
    float handbrakeInput = 0.0f;       // 0..1
    float steerAngle = 0.0f;           // degrees, before steerMultiplier
    float steerSpeed = 1.0f;           // factor; the wheels turn at 150°/s times this
    bool isGrounded = false;
    float maxBrakeTorque = 5000.0f;                // N·m at full brake (also the full handbrake)
    float maxSteerAngle = 40.0f;                   // degrees at full input
    float tractionHelpedSidewaysStiffness = 1.0f;  // factor the traction helper puts on the sideways grip
    float producedMotorTorqueNM_Left = 0.0f;       // N·m
    float producedMotorTorqueNM_Right = 0.0f;      // N·m
    float producedBrakeTorqueNM = 0.0f;            // N·m
    float producedHandbrakeTorqueNM = 0.0f;        // N·m

    void OnFrame() override;
    void OnPhysicsStep() override;

    void ReceiveOutput(float left, float right);
    void Inputs();
    void CheckGrounded();
    void AntiRollBars();
    void Output();
    void Reload() override;

    // --- pure helpers ---
    // Suspension travel of one side, 0 compressed .. 1 extended; an airborne
    // wheel counts as fully extended (1). The bar skips itself when either
    // wheel has no suspension distance, so this never divides by zero.
    static float Travel(float hitLocalY, float radius, float suspensionDistance, bool grounded);
    static float AntiRollForce(float leftTravel, float rightTravel, float antirollForce) {
        return (leftTravel - rightTravel) * antirollForce;
    }

private:
    // The differential's torques as received, cleared once pushed into the wheels.
    float receivedMotorLeft_ = 0.0f;
    float receivedMotorRight_ = 0.0f;

protected:
    void RegisterInto(ZEVO_CarController& root) override;
};
