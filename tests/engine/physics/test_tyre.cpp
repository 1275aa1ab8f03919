// The friction curve through its five values.
#include <gtest/gtest.h>

#include "engine/physics/Physics.hpp"

namespace {
const rw::WheelFrictionCurve kForward{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
}

TEST(TyreCurve, ShapeThroughTheFiveValues) {
    struct Case { float slip, mu; } cases[] = {
        {0.0f, 0.0f},     {0.2f, 0.6875f},  // rising: 1.5u − 0.5u³ at u = 0.5
        {0.4f, 1.0f},     {-0.4f, 1.0f},    // peak, same for both signs
        {0.6f, 0.75f},    {0.8f, 0.5f},     // smoothstep halfway, then the asymptote
        {1.5f, 0.5f},     {-2.0f, 0.5f},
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
        if (mu > best) { best = mu; at = s; }
    }
    EXPECT_NEAR(at, 0.4f, 0.011f);
    for (float s : {0.1f, 0.3f, 0.5f, 0.7f}) {
        const float h = 1e-3f;
        const float numeric = (rw::tyre::Evaluate(kForward, s + h) - rw::tyre::Evaluate(kForward, s - h)) / (2 * h);
        EXPECT_NEAR(rw::tyre::Slope(kForward, s), numeric, 1e-2f) << "slip " << s;
    }
    EXPECT_EQ(rw::tyre::Slope(kForward, 1.0f), 0.0f);
}
