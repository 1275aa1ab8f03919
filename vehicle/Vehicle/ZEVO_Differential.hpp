// The differential module: multiplies the gearbox's share by the final drive,
// splits it between the left and right wheel of its connected axle by its type
// and the wheels' speed difference, and hands both torques to that axle.
#pragma once

#include <array>

#include "vehicle/Base/ZEVO_Component.hpp"
#include "vehicle/Vehicle/ZEVO_Output.hpp"

class ZEVO_Axle;

class ZEVO_Differential : public ZEVO_Component {
    RW_TYPE(ZEVO_Differential, ZEVO_Component)
public:
    enum class DifferentialType { Open, Limited, FullLocked, Direct };

    ZEVO_Differential();
    ~ZEVO_Differential() override;

    bool overrideDifferential = false;  // slip calculation skipped
    DifferentialType differentialType = DifferentialType::Limited;
    float limitedSlipRatio = 80.0f;    // % of the speed difference the limited-slip type locks
    float finalDriveRatio = 3.73f;     // ratio; rewritten by the engine from its top speed
    float receivedTorqueAsNM = 0.0f;   // N·m from the gearbox this step
    float producedTorqueAsNM = 0.0f;   // N·m, the received torque times the final drive
    float leftWheelRPM = 0.0f;         // rpm
    float rightWheelRPM = 0.0f;        // rpm
    float wheelSlipRatio = 0.0f;       // |left - right| / (left + right) wheel speed, 0..1
    float leftWheelSlipRatio = 0.0f;   // fraction of the torque moved away from the left wheel, -1..1
    float rightWheelSlipRatio = 0.0f;  // fraction of the torque moved away from the right wheel, -1..1
    float outputLeft = 0.0f;           // N·m to the left wheel
    float outputRight = 0.0f;          // N·m to the right wheel
    rw::Ref<ZEVO_Axle> connectedAxle;  // authored

    void OnPhysicsStep() override;
    void CalculateSlip();
    void DistributeTorque();
    void ReceiveOutput(const ZEVO_Output& payload);
    void OverrideDifferential(float targetOutputLeft, float targetOutputRight);
    void DisableOverride();
    void Reload() override;

    // --- pure helpers ---
    struct SlipRatios {
        float total = 0, left = 0, right = 0;
    };
    static SlipRatios Slip(DifferentialType type, float limitedSlipRatio, float leftRPM, float rightRPM);
    // Left and right torques of T = received × final drive with the side ratios.
    static void Split(float received, float finalDrive, float leftRatio, float rightRatio, float& left, float& right);

protected:
    void RegisterInto(ZEVO_CarController& root) override;
};

template <>
struct rw::EnumNames<ZEVO_Differential::DifferentialType> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 4> names{"Open", "Limited", "FullLocked", "Direct"};
};
