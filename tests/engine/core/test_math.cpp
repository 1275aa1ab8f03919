/*
 * Checks the numeric helpers against fixed tables and general properties: damping, scalar
 * functions, rotations, vectors, random numbers and noise. The rotation tests set the axis
 * convention that the other expectations build on, with +Z forward, +X right and +Y up. Random
 * sequences start from fixed seeds, so a failure repeats on every run. Angles are in degrees
 * throughout.
 */
#include "engine/core/Math.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using rw::Mathf;
using rw::Random;

namespace {

// Compares each component separately, so a failure shows which axis is off.
void ExpectVec(const glm::vec3& got, const glm::vec3& want, float tol = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

constexpr glm::vec3 kForward(0, 0, 1), kRight(1, 0, 0), kUp(0, 1, 0);

}  // namespace

TEST(MathSmoothDamp, Table) {
    struct Case {
        float current, target, velocity, smoothTime, dt;
        float wantResult, wantVelocity;
    };
    // Where a step would pass the target, the result is the target itself and the velocity drops
    // to 0, so the next step does not carry on past it.
    const Case cases[] = {
        {0, 10, 0, 1, 0.1f, 0.17263406f, 3.2757886f},       // rising from rest
        {100, 0, 0, 0.5f, 0.02f, 99.705286f, -29.542307f},  // falling from rest
        {0, 10, 5, 0.3f, 0.05f, 0.62375581f, 18.314532f},   // carried velocity
        {3000, 800, -200, 0.35f, 0.02f, 2983.4381f, -1439.7975f},
        {0, 1, 100, 1, 0.1f, 1, 0},                    // would overshoot upward: lands on target
        {10, 0, -200, 1, 0.1f, 0, 0},                  // would overshoot downward
        {5, 5, 0, 1, 0.1f, 5, 0},                      // at target
        {0, 10, 0, 0, 0.02f, 9.9997347f, 5.2919849f},  // smooth time floored at 0.0001
        {0, 10, 0, -3, 0.02f, 9.9997347f, 5.2919849f},
    };
    for (const Case& c : cases) {
        // SmoothDamp updates the velocity through this argument, so the constant table entry is
        // copied first.
        float v = c.velocity;
        const float r = Mathf::SmoothDamp(c.current, c.target, v, c.smoothTime, c.dt);
        // The tolerance grows with the expected value, since float spacing does too: a result near
        // 2983 is allowed about 0.03.
        const float tol = 1e-5f * std::max(1.0f, std::fabs(c.wantResult));
        EXPECT_NEAR(r, c.wantResult, tol) << c.current << " -> " << c.target << " v " << c.velocity;
        EXPECT_NEAR(v, c.wantVelocity, 1e-4f * std::max(1.0f, std::fabs(c.wantVelocity)))
            << c.current << " -> " << c.target << " v " << c.velocity;
    }
}

TEST(MathSmoothDamp, ApproachesWithoutPassingAndSettles) {
    // 500 steps of 0.02 cover 10 seconds, many times the smooth time of 0.35, so the value has
    // time to settle.
    float x = 800, v = 0;
    for (int i = 0; i < 500; ++i) {
        x = Mathf::SmoothDamp(x, 6000, v, 0.35f, 0.02f);
        ASSERT_LE(x, 6000.0f) << "step " << i;
    }
    EXPECT_NEAR(x, 6000.0f, 0.01f);

    glm::vec3 vel(0), p(0);
    for (int i = 0; i < 500; ++i) p = Mathf::SmoothDamp(p, glm::vec3(1, -2, 3), vel, 0.2f, 0.02f);
    ExpectVec(p, glm::vec3(1, -2, 3), 1e-3f);
}

TEST(MathSmoothDamp, AngleTakesTheShortWayRound) {
    float v = 0;
    // The difference from 350 to 10 is +20, so the value moves towards 370. The result is not
    // wrapped, which is why it can be compared with 350.
    const float r = Mathf::SmoothDampAngle(350, 10, v, 0.5f, 0.1f);
    EXPECT_GT(r, 350.0f);  // heads up through 360, not down through 180
    EXPECT_GT(v, 0.0f);
}

TEST(MathScalar, Table) {
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Lerp(2, 4, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::Lerp(2, 4, -1), 2.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 9), 1.0f);
    // Equal ends would divide by zero, so the result is defined as 0.
    EXPECT_EQ(Mathf::InverseLerp(3, 3, 3), 0.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    ExpectVec(Mathf::MoveTowards(glm::vec3(0), glm::vec3(0, 0, 10), 4), glm::vec3(0, 0, 4));
    // The target is 5 away and the step is 6, so it lands exactly on the target.
    ExpectVec(Mathf::MoveTowards(glm::vec3(0), glm::vec3(0, 3, 4), 6), glm::vec3(0, 3, 4));
    EXPECT_FLOAT_EQ(Mathf::SmoothStep01(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep01(0.5f), 0.5f);
    EXPECT_EQ(Mathf::SmoothStep01(2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(10, 20, 0.25f), 11.5625f);
    // The blend factor is 0.02 * 5 = 0.1, which covers a tenth of the way from 0 to 10.
    EXPECT_FLOAT_EQ(Mathf::Ease(0, 10, 0.02f, 5), 1.0f);
    EXPECT_EQ(Mathf::Ease(0, 10, 1.0f, 5), 10.0f);  // factor clamped at 1: never overshoots
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(725, 360), 5.0f);
    // The value climbs to 2 and comes back, with a period of 4: 3 is one step into the way back,
    // and 5 is one step into the next climb.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(5, 2), 1.0f);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // Half of the +20 difference is added to 350, and the result stays 360 instead of wrapping to
    // 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f);
    // The remaining 20 degrees are within the step of 50, so the target comes back as it was
    // given, 10 and not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10.0f);
}

TEST(MathScalar, DeltaAngleIsInHalfOpenRange) {
    struct Case {
        float a, b, want;
    };
    // The range is above -180 up to and including 180, so a half turn gives +180 in both
    // directions. 0 to 190 becomes 190 - 360 = -170, and 540 first loses a full turn.
    const Case cases[] = {{0, 190, -170}, {0, 180, 180}, {180, 0, 180},  {10, 350, -20},
                          {350, 10, 20},  {0, 540, 180}, {-180, 180, 0}, {0, -181, 179}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.a, c.b), c.want) << c.a << " " << c.b;
}

TEST(MathRotation, WorldConvention) {
    // Positive yaw turns +Z toward +X.
    ExpectVec(Mathf::Euler(glm::vec3(0, 90, 0)) * kForward, kRight);
    // Positive pitch tips the nose down.
    ExpectVec(Mathf::Euler(glm::vec3(30, 0, 0)) * kForward, glm::vec3(0, -0.5f, std::sqrt(3.0f) / 2));
    // Positive roll turns +X toward +Y.
    ExpectVec(Mathf::Euler(glm::vec3(0, 0, 90)) * kRight, kUp);
    // Order yaw, then pitch, then roll: pitching down 90 then yawing keeps the nose down.
    ExpectVec(Mathf::Euler(glm::vec3(90, 90, 0)) * kForward, glm::vec3(0, -1, 0));
    // Roll acts in the car's own frame: under yaw 90 the roof tips toward the car's left (+Z).
    ExpectVec(Mathf::Euler(glm::vec3(0, 90, 90)) * kUp, kForward);
    // Swapping the two vectors flips the sign, and the third argument is the axis that fixes which
    // way is positive.
    EXPECT_FLOAT_EQ(Mathf::SignedAngle(kForward, kRight, kUp), 90.0f);
    EXPECT_FLOAT_EQ(Mathf::SignedAngle(kRight, kForward, kUp), -90.0f);
}

TEST(MathRotation, EulerRoundTrip) {
    Random rng(7);
    for (int i = 0; i < 200; ++i) {
        // Pitch stays short of ±90, where yaw and roll turn about the same axis and cannot be
        // recovered separately.
        const glm::vec3 e(rng.Range(-89.0f, 89.0f), rng.Range(-720.0f, 720.0f), rng.Range(-180.0f, 180.0f));
        const glm::vec3 back = Mathf::EulerAngles(Mathf::Euler(e));
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(back[k], 0.0f);
            EXPECT_LT(back[k], 360.0f);
            // The angles come back within 0 to 360 while the input may be -720, so they are
            // compared by their difference around the circle: -90 and 270 count as equal.
            EXPECT_NEAR(Mathf::DeltaAngle(back[k], e[k]), 0.0f, 2e-3f) << "axis " << k << " case " << i;
        }
    }
    // Any rotation, gimbal-locked ones included, survives decompose-then-compose.
    const glm::quat special[] = {Mathf::Euler(glm::vec3(90, 30, 40)), Mathf::Euler(glm::vec3(-90, 10, 0)),
                                 Mathf::Identity()};
    // Compares the rotations and not the angles, because at a pitch of ±90 many pairs of yaw and
    // roll describe the same rotation.
    for (const glm::quat& q : special) EXPECT_LT(Mathf::Angle(Mathf::Euler(Mathf::EulerAngles(q)), q), 0.05f);
    for (int i = 0; i < 100; ++i) {
        const glm::quat q = glm::normalize(
            glm::quat(rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f)));
        EXPECT_LT(Mathf::Angle(Mathf::Euler(Mathf::EulerAngles(q)), q), 0.05f);
    }
}

TEST(MathRotation, LookFromToAndRotateTowards) {
    const glm::quat look = Mathf::LookRotation(kRight, kUp);
    ExpectVec(look * kForward, kRight);
    ExpectVec(look * kUp, kUp);
    EXPECT_LT(Mathf::Angle(Mathf::LookRotation(kForward), Mathf::Identity()), 1e-3f);
    const glm::quat tilted = Mathf::LookRotation(glm::vec3(0, 0, 1), glm::vec3(1, 1, 0));
    // This up hint is already perpendicular to the forward direction, so it can be met exactly.
    ExpectVec(tilted * kUp, glm::normalize(glm::vec3(1, 1, 0)));
    ExpectVec(Mathf::LookRotation(kUp, kUp) * kForward, kUp);  // forward along up: still looks there

    ExpectVec(Mathf::FromToRotation(kForward, kRight) * kForward, kRight);
    // Opposite vectors have a zero cross product and so give no rotation axis. Any half turn that
    // lands on the target is accepted.
    ExpectVec(Mathf::FromToRotation(kForward, -kForward) * kForward, -kForward);
    // The inputs have lengths 2 and 3, so only their directions may count.
    ExpectVec(Mathf::FromToRotation(glm::vec3(0, 2, 0), glm::vec3(0, 0, -3)) * kUp, -kForward);

    const glm::quat a = Mathf::Identity(), b = Mathf::Euler(glm::vec3(0, 90, 0));
    EXPECT_NEAR(Mathf::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Mathf::Angle(a, -b), 90.0f, 1e-3f);  // q and −q are the same rotation
    EXPECT_NEAR(Mathf::Angle(a, Mathf::RotateTowards(a, b, 30)), 30.0f, 1e-3f);
    // The allowed 120 degrees exceed the 90 that separate the two, and the rotation stops at the
    // goal.
    EXPECT_LT(Mathf::Angle(Mathf::RotateTowards(a, b, 120), b), 1e-3f);
    EXPECT_NEAR(Mathf::Angle(Mathf::Slerp(a, b, 0.5f), a), 45.0f, 1e-3f);
    EXPECT_NEAR(Mathf::Angle(Mathf::Lerp(a, -b, 0.5f), a), 45.0f, 1e-3f);  // short arc
    EXPECT_LT(Mathf::Angle(Mathf::Slerp(a, b, 2.0f), b), 1e-3f);           // t clamped
    // The axis has length 5 and must be normalized first, or the result would not be a pure
    // rotation.
    ExpectVec(Mathf::AngleAxis(90, glm::vec3(0, 5, 0)) * kForward, kRight);
}

TEST(MathVector, Helpers) {
    EXPECT_FLOAT_EQ(Mathf::Angle(kForward, kRight), 90.0f);
    EXPECT_FLOAT_EQ(Mathf::Angle(kForward, -kForward), 180.0f);
    EXPECT_EQ(Mathf::Angle(glm::vec3(0), kRight), 0.0f);
    // The expected value is 0.001 radians in degrees. The cosine of so small an angle differs from
    // 1 by only 5e-7, so an arccosine in floats would lose most of the digits.
    EXPECT_NEAR(Mathf::Angle(kForward, glm::vec3(0, 0.001f, 1)), 0.0572958f, 1e-5f);  // precise at tiny angles
    // The normal has length 2, so the projection has to divide by its squared length. The zero
    // normal below defines no plane and leaves the vector as it is.
    ExpectVec(Mathf::ProjectOnPlane(glm::vec3(1, 2, 3), glm::vec3(0, 2, 0)), glm::vec3(1, 0, 3));
    ExpectVec(Mathf::ProjectOnPlane(glm::vec3(1, 2, 3), glm::vec3(0)), glm::vec3(1, 2, 3));
    // The length is 5, so limiting it to 2.5 halves every component.
    ExpectVec(Mathf::ClampMagnitude(glm::vec3(0, 3, 4), 2.5f), glm::vec3(0, 1.5f, 2));
    ExpectVec(Mathf::ClampMagnitude(glm::vec3(0, 3, 4), 10), glm::vec3(0, 3, 4));
}

TEST(MathRandom, DeterministicAndInRange) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const auto x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        differs |= x != c.NextU32();
    }
    EXPECT_TRUE(differs);
    a.Seed(5);
    const float first = a.Value();
    a.Seed(5);
    EXPECT_EQ(a.Value(), first);

    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // The upper bound is exclusive for integers, which leaves the seven values -3 to 3 counted
        // below. The float overload is allowed to return its upper bound.
        const int v = a.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
        const float f = a.Range(2.0f, 5.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 5.0f);
        ASSERT_LE(glm::length(a.InsideUnitSphere()), 1.0f);
        ASSERT_NEAR(glm::length(a.OnUnitSphere()), 1.0f, 1e-5f);
        ASSERT_LE(glm::length(a.InsideUnitCircle()), 1.0f);
    }
    EXPECT_EQ(seen.size(), 7u);
    // An empty range returns its bound instead of dividing by a span of 0.
    EXPECT_EQ(a.Range(5, 5), 5);
    // The span here is 2^32 - 1, which does not fit into an int.
    EXPECT_LT(a.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()),
              std::numeric_limits<int>::max());  // full span does not overflow
}

TEST(MathNoise, DeterministicSmoothAndBounded) {
    // Each starts at the opposite end of the valid range, so the first sample replaces both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 4000; ++i) {
        // Runs x from -100 to about 448, so negative coordinates and many cell borders are
        // covered.
        const float x = static_cast<float>(i) * 0.137f - 100.0f, y = static_cast<float>(i % 97) * 0.29f;
        const float n = Mathf::PerlinNoise(x, y);
        ASSERT_EQ(n, Mathf::PerlinNoise(x, y));
        ASSERT_GE(n, 0.0f);
        ASSERT_LE(n, 1.0f);
        ASSERT_LT(std::fabs(Mathf::PerlinNoise(x + 1e-3f, y) - n), 0.01f);  // continuous
        lo = std::min(lo, n);
        hi = std::max(hi, n);
    }
    EXPECT_LT(lo, 0.3f);
    EXPECT_GT(hi, 0.7f);
    // At whole-number coordinates the raw noise is 0, which is the middle of the 0 to 1 output
    // range.
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3, 7), 0.5f);  // zero on the lattice
}
