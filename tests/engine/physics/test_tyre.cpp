// The friction curve through its five values.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Physics.hpp"

namespace {
const rw::WheelFrictionCurve kForward{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
}

TEST(TyreCurve, ShapeThroughTheFiveValues) {
    struct Case {
        float slip, mu;
    } cases[] = {
        {0.0f, 0.0f},  {0.2f, 0.6875f},  // rising: 1.5u − 0.5u³ at u = 0.5
        {0.4f, 1.0f},  {-0.4f, 1.0f},    // peak, same for both signs
        {0.6f, 0.75f}, {0.8f, 0.5f},     // smoothstep halfway, then the asymptote
        {1.5f, 0.5f},  {-2.0f, 0.5f},
    };
    for (const auto& c : cases) EXPECT_NEAR(rw::tyre::Evaluate(kForward, c.slip), c.mu, 1e-5f) << "slip " << c.slip;
    rw::WheelFrictionCurve stiff = kForward;
    stiff.stiffness = 0.8f;
    EXPECT_NEAR(rw::tyre::Evaluate(stiff, 0.4f), 0.8f, 1e-6f);
}

TEST(TyreCurve, PeaksAtTheExtremumAndSlopeMatchesTheValues) {
    float best = 0, at = 0;
    for (float s = 0; s <= 2.0f; s += 0.01f) {
        const float mu = rw::tyre::Evaluate(kForward, s);
        if (mu > best) {
            best = mu;
            at = s;
        }
    }
    EXPECT_NEAR(at, 0.4f, 0.011f);
    for (float s : {0.1f, 0.3f, 0.5f, 0.7f}) {
        const float h = 1e-3f;
        const float numeric = (rw::tyre::Evaluate(kForward, s + h) - rw::tyre::Evaluate(kForward, s - h)) / (2 * h);
        EXPECT_NEAR(rw::tyre::Slope(kForward, s), numeric, 1e-2f) << "slip " << s;
    }
    EXPECT_EQ(rw::tyre::Slope(kForward, 1.0f), 0.0f);
}

TEST(TyreSteps, SuspensionLoadNeverPullsAndFollowsTheSpringAndDamper) {
    const rw::JointSpring sp{35000.0f, 4500.0f, 0.5f};
    struct Case {
        float extension, compressionSpeed, load;
    } cases[] = {
        {0.1f, 0.0f, 0.0f},     // at the target travel of 0.1 m
        {0.0f, 0.0f, 3500.0f},  // fully compressed: spring only
        {0.1f, 0.5f, 2250.0f},  // compressing: damper only
        {0.2f, -1.0f, 0.0f},    // extending fast: never negative
    };
    for (const auto& c : cases)
        EXPECT_NEAR(rw::tyre::SuspensionLoad(sp, 0.2f, c.extension, c.compressionSpeed), c.load, 0.05f)
            << "extension " << c.extension << ", compression speed " << c.compressionSpeed;
    rw::JointSpring bad = sp;
    bad.targetPosition = std::nanf("");
    EXPECT_NEAR(rw::tyre::SuspensionLoad(bad, 0.2f, 0.0f, 0.0f), 3500.0f, 0.05f) << "a bad target reads as half travel";
}

TEST(TyreSteps, SpinUnderTorqueBrakeAndRolling) {
    rw::tyre::SpinInput in;
    in.inertia = 1.0f;
    in.radius = 0.3f;
    in.subStep = 0.02f;
    in.curve = &kForward;
    in.motorTorque = 100.0f;  // in the air: 100 N·m on 1 kg·m² for 0.02 s
    rw::tyre::SpinResult r = rw::tyre::Spin(in, 0.0f);
    EXPECT_NEAR(r.omega, 2.0f, 1e-5f);
    EXPECT_FALSE(r.locked);
    in.brakeTorque = 500.0f;  // a stronger brake holds the wheel still
    r = rw::tyre::Spin(in, 0.0f);
    EXPECT_EQ(r.omega, 0.0f);
    EXPECT_TRUE(r.locked);
    // On the ground, rolling at the patch speed with no torque: no slip, no force, three sub-steps.
    in.motorTorque = in.brakeTorque = 0.0f;
    in.load = 3000.0f;
    in.vx = in.patchSpeed = 10.0f;
    in.subSteps = 3;
    r = rw::tyre::Spin(in, 10.0f / 0.3f);
    EXPECT_NEAR(r.omega, 10.0f / 0.3f, 1e-3f);
    EXPECT_NEAR(r.forwardSlip, 0.0f, 1e-5f);
    EXPECT_NEAR(r.forwardForce, 0.0f, 1.0f);
    // Wheelspin: the tyre pushes forward and the spin drops toward the patch speed.
    r = rw::tyre::Spin(in, 15.0f / 0.3f);
    EXPECT_GT(r.forwardSlip, 0.0f);
    EXPECT_GT(r.forwardForce, 0.0f);
    EXPECT_LT(r.omega, 15.0f / 0.3f);
    EXPECT_NEAR(rw::tyre::SidewaysSlip(1.0f, 0.5f, 0.0f), 1.0f, 1e-6f) << "the 1 m/s floor of the denominator";
    EXPECT_NEAR(rw::tyre::SidewaysSlip(-2.0f, 4.0f, 3.0f), -0.5f, 1e-6f);
}
