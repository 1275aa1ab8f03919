/*
 * Pins down how AnimationCurve stores and evaluates its keys. Keys stay sorted by time and unique,
 * and AddKey returns the index where a key landed, or -1 when the time is taken. Evaluate holds
 * the end values outside the keys and interpolates between neighbours using their tangents, so the
 * later tests vary only the tangents: flat, linear and infinite.
 */
#include "engine/core/Curve.hpp"

#include <gtest/gtest.h>

#include <limits>

using rw::AnimationCurve;
using rw::Keyframe;

TEST(Curve, AddKeyKeepsOrderAndFlatTangents) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(2, 20), 0);
    // Index 0 again, because the earlier time goes in front and pushes the key at 2 to index 1.
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(1, 5), 1);
    EXPECT_EQ(c.AddKey(1, 99), -1);  // a key at that time already exists
    ASSERT_EQ(c.Length(), 3);
    EXPECT_FLOAT_EQ(c.Duration(), 2.0f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.keys[static_cast<size_t>(i)].time, static_cast<float>(i));
        EXPECT_EQ(c.keys[static_cast<size_t>(i)].inTangent, 0.0f);
        EXPECT_EQ(c.keys[static_cast<size_t>(i)].outTangent, 0.0f);
    }
    EXPECT_EQ(c.keys[1].value, 5.0f);
    // The members are time, value, in tangent and out tangent. Time 1.5 falls between the keys at
    // 1 and 2, hence index 2.
    EXPECT_EQ(c.AddKey(Keyframe{1.5f, 7, 2, 3}), 2);
    EXPECT_EQ(c.keys[2].outTangent, 3.0f);
    c.RemoveKey(2);
    c.RemoveKey(9);  // ignored
    EXPECT_EQ(c.Length(), 3);
}

TEST(Curve, EvaluateHoldsOutsideAndHitsKeys) {
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
    AnimationCurve one;
    one.AddKey(1, 4);
    EXPECT_EQ(one.Evaluate(-10), 4.0f);
    EXPECT_EQ(one.Evaluate(10), 4.0f);

    AnimationCurve c;
    c.AddKey(0, 1);
    c.AddKey(1, 3);
    c.AddKey(3, -1);
    EXPECT_EQ(c.Evaluate(-5), 1.0f);
    EXPECT_EQ(c.Evaluate(0), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 3.0f);
    EXPECT_EQ(c.Evaluate(3), -1.0f);
    EXPECT_EQ(c.Evaluate(50), -1.0f);
    // Flat tangents: each segment is a smoothstep between its keys.
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 2.0f);
    // Smoothstep is 3u² - 2u³, so u = 0.25 gives 0.1875 - 0.03125 = 0.15625 of the rise from 1 to
    // 3.
    EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 1.0f + 2.0f * 0.15625f);
    EXPECT_FLOAT_EQ(c.Evaluate(2.0f), 1.0f);
    EXPECT_FLOAT_EQ(AnimationCurve::EaseInOut(0, 0, 2, 10).Evaluate(0.5f), 10.0f * 0.15625f);
}

TEST(Curve, LinearIsStraightBecauseTangentsScaleWithTheInterval) {
    // An interval longer than 1 shows whether tangents are scaled by it.
    const AnimationCurve lin = AnimationCurve::Linear(2, 0, 6, 8);
    for (float t : {2.0f, 3.0f, 4.0f, 5.5f, 6.0f}) EXPECT_NEAR(lin.Evaluate(t), 2.0f * (t - 2.0f), 1e-5f) << t;
    EXPECT_EQ(lin.keys[0].outTangent, 2.0f);
    EXPECT_EQ(lin.Evaluate(0), 0.0f);
    EXPECT_EQ(lin.Evaluate(9), 8.0f);

    const AnimationCurve k = AnimationCurve::Constant(0, 5, 3);
    EXPECT_EQ(k.Evaluate(2.5f), 3.0f);
    EXPECT_EQ(k.Length(), 2);
}

TEST(Curve, InfiniteTangentIsAStep) {
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve c({Keyframe{1, 5, 0, inf}, Keyframe{0, 2, 0, 0}});  // unsorted input gets sorted
    ASSERT_EQ(c.keys[0].time, 0.0f);
    c.AddKey(Keyframe{2, 9, inf, 0});
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 3.5f);
    // The infinite out tangent at time 1 holds the value 5 until the next key is reached, with no
    // blend towards 9.
    EXPECT_EQ(c.Evaluate(1.5f), 5.0f);
    EXPECT_EQ(c.Evaluate(2.0f), 9.0f);
}
