/*
 * Turns the torque handed in through ReceiveOutput into one torque for each wheel of the connected
 * axle. Each physics step reads the two wheel speeds, turns their difference into a pair of
 * opposite side ratios, splits the received torque by them and passes the result to the axle. The
 * fields carry the values from stage to stage, so the slip has to be worked out before the split.
 * Without a connected axle the step does nothing.
 */
#include "vehicle/Vehicle/ZEVO_Differential.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

#include <cmath>

#include "engine/core/Math.hpp"
#include "vehicle/Vehicle/ZEVO_Axle.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

RW_REGISTER(ZEVO_Differential, t) {
    t.Field("overrideDifferential", &ZEVO_Differential::overrideDifferential);
    t.Field("differentialType", &ZEVO_Differential::differentialType);
    t.Field("limitedSlipRatio", &ZEVO_Differential::limitedSlipRatio);
    t.Field("finalDriveRatio", &ZEVO_Differential::finalDriveRatio);
    t.Field("receivedTorqueAsNM", &ZEVO_Differential::receivedTorqueAsNM);
    t.Field("producedTorqueAsNM", &ZEVO_Differential::producedTorqueAsNM);
    t.Field("leftWheelRPM", &ZEVO_Differential::leftWheelRPM);
    t.Field("rightWheelRPM", &ZEVO_Differential::rightWheelRPM);
    t.Field("wheelSlipRatio", &ZEVO_Differential::wheelSlipRatio);
    t.Field("leftWheelSlipRatio", &ZEVO_Differential::leftWheelSlipRatio);
    t.Field("rightWheelSlipRatio", &ZEVO_Differential::rightWheelSlipRatio);
    t.Field("outputLeft", &ZEVO_Differential::outputLeft);
    t.Field("outputRight", &ZEVO_Differential::outputRight);
    t.Field("connectedAxle", &ZEVO_Differential::connectedAxle);
    t.Method("ReceiveOutput", &ZEVO_Differential::ReceiveOutput);
    t.Method("DisableOverride", &ZEVO_Differential::DisableOverride);
    t.Method("Reload", &ZEVO_Differential::Reload);
}

ZEVO_Differential::ZEVO_Differential() = default;
ZEVO_Differential::~ZEVO_Differential() = default;

void ZEVO_Differential::OnPhysicsStep() {
    if (!connectedAxle) return;
    if (!overrideDifferential) CalculateSlip();
    DistributeTorque();
}

namespace {
// Speed of one side without its sign, so reversing gives the same slip as driving forward. A
// missing or disabled wheel counts as standing still, which makes the slip total 1 as soon as the
// other side turns.
float SideRPM(ZEVO_WheelCollider* w) {
    if (!w || !w->isActiveAndEnabled()) return 0.0f;
    rw::WheelCollider* wc = w->WheelCollider();
    return wc ? std::fabs(wc->rpm()) : 0.0f;
}
}  // namespace

// The faster side gets a positive ratio and loses torque; the slower side gets the same amount
// with a negative sign. With 300 and 100 rpm the total is 200 / 400 = 0.5, and a limited ratio of
// 80 leaves 0.5 * 0.2 = 0.1 for the sides.
ZEVO_Differential::SlipRatios ZEVO_Differential::Slip(DifferentialType type, float ratio, float l, float r) {
    SlipRatios out;
    // The sum is zero when both wheels stand still, so the division is skipped.
    out.total = l + r > 0.0f ? rw::Mathf::Clamp01(std::fabs(l - r) / (l + r)) : 0.0f;
    float s = 0.0f;
    switch (type) {
        case DifferentialType::FullLocked:
        // Both side ratios stay zero here, which gives an even split whatever the wheel speeds
        // are.
        case DifferentialType::Direct: return out;
        case DifferentialType::Limited: s = out.total * (1.0f - ratio / 100.0f); break;
        case DifferentialType::Open: s = out.total; break;
    }
    const float d = l - r;
    if (d > 0.0f) {
        out.left = s;
        out.right = -s;
    } else if (d < 0.0f) {
        out.left = -s;
        out.right = s;
    }
    return out;
}

// Works on the magnitude and puts the sign back at the end, so engine braking or reverse torque is
// shared by the same rule. For 1000 N·m after the final drive and ratios of 0.1 and -0.1, left
// gets 400 and right 600; opposite ratios keep the sum at 1000.
void ZEVO_Differential::Split(float received, float finalDrive, float leftRatio, float rightRatio, float& left,
                              float& right) {
    const float T = received * finalDrive;
    const float sign = T < 0.0f ? -1.0f : 1.0f;
    const float a = std::fabs(T);
    left = (a / 2.0f - leftRatio * a) * sign;
    right = (a / 2.0f - rightRatio * a) * sign;
}

void ZEVO_Differential::CalculateSlip() {
    ZEVO_Axle* axle = connectedAxle.Get();
    leftWheelRPM = SideRPM(axle ? axle->leftWheelCollider.Get() : nullptr);
    rightWheelRPM = SideRPM(axle ? axle->rightWheelCollider.Get() : nullptr);
    const SlipRatios s = Slip(differentialType, limitedSlipRatio, leftWheelRPM, rightWheelRPM);
    wheelSlipRatio = s.total;
    leftWheelSlipRatio = s.left;
    rightWheelSlipRatio = s.right;
}

void ZEVO_Differential::DistributeTorque() {
    Split(receivedTorqueAsNM, finalDriveRatio, leftWheelSlipRatio, rightWheelSlipRatio, outputLeft, outputRight);
    producedTorqueAsNM = outputLeft + outputRight;
    if (ZEVO_Axle* axle = connectedAxle.Get()) {
        axle->isPower = true;
        axle->ReceiveOutput(outputLeft, outputRight);
    }
}

void ZEVO_Differential::ReceiveOutput(const ZEVO_Output& payload) { receivedTorqueAsNM = payload.NM; }

void ZEVO_Differential::OverrideDifferential(float targetOutputLeft, float targetOutputRight) {
    overrideDifferential = true;
    outputLeft = targetOutputLeft;
    outputRight = targetOutputRight;
    producedTorqueAsNM = outputLeft + outputRight;
    if (ZEVO_Axle* axle = connectedAxle.Get()) {
        axle->isPower = true;
        axle->ReceiveOutput(outputLeft, outputRight);
    }
}

void ZEVO_Differential::DisableOverride() { overrideDifferential = false; }

// Clears the running values only; the type, the ratios, the axle and the override switch keep
// their settings.
void ZEVO_Differential::Reload() {
    receivedTorqueAsNM = producedTorqueAsNM = 0.0f;
    leftWheelRPM = rightWheelRPM = 0.0f;
    wheelSlipRatio = leftWheelSlipRatio = rightWheelSlipRatio = 0.0f;
    outputLeft = outputRight = 0.0f;
}

void ZEVO_Differential::RegisterInto(ZEVO_CarController& root) { root.UpdateDifferentials(); }
