/*
 * Pins down how a keyframe curve is evaluated and edited. Evaluation is checked against Hermite
 * values worked out by hand, then at and beyond the end keys, on straight, flat and eased curves,
 * and on segments with infinite tangents. Editing is checked through the returned indices and the
 * key order that must hold after an add, move or remove. Keys are written as time, value,
 * in-tangent, out-tangent.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/math/AnimationCurve.h"

using math::AnimationCurve;
using math::Keyframe;

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
}

TEST(AnimationCurveTest, HermiteUsesTangentsScaledBySegmentLength) {
    struct Case {
        Keyframe k0, k1;
        float t, expected;
    };
    // v = p0 + (3s^2 - 2s^3)(p1 - p0) + (s^3 - 2s^2 + s) out0 dt + (s^3 - s^2) in1 dt, s = (t - t0) / dt.
    const Case cases[] = {
        {{0, 0, 0, 2}, {1, 1, 0, 0}, 0.5f, 0.75f},    // 0.5 + 0.125 * 2
        {{0, 0, 0, 2}, {2, 1, 0, 0}, 1.0f, 1.0f},     // dt = 2 doubles the tangent's pull: 0.5 + 0.125 * 4
        {{0, 0, 0, 2}, {2, 1, 0, 0}, 0.5f, 0.71875f}, // s = 0.25: 0.15625 + 0.140625 * 4
        {{1, 2, 0, 0}, {3, 4, 1, 0}, 2.0f, 2.75f},    // 2 + 0.5 * 2 - 0.125 * 2
        {{0, 0, 9, 0},
         {1, 1, 0, 9},
         0.5f,
         0.5f}, // the first key's in- and last key's out-tangent play no part
        {{0, 1, 0, 0}, {1, 0, 0, 0}, 0.25f, 0.84375f}, // ease 1 -> 0: 1 - 0.15625
    };
    for (const Case& c : cases) {
        const AnimationCurve curve({c.k0, c.k1});
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-6f) << "t = " << c.t;
    }
}

TEST(AnimationCurveTest, ClampsOutsideTheKeysAndHitsKeysExactly) {
    // The steep outer tangents would show at once if the curve were extended past its end keys
    // instead of held.
    const AnimationCurve curve({{0, 1, 5, 5}, {1, 3, -2, 4}, {2, 2, 5, 5}});
    EXPECT_EQ(curve.Evaluate(-10), 1.0f);
    EXPECT_EQ(curve.Evaluate(0), 1.0f);
    EXPECT_EQ(curve.Evaluate(1), 3.0f);
    EXPECT_EQ(curve.Evaluate(2), 2.0f);
    EXPECT_EQ(curve.Evaluate(2.5f), 2.0f);
    EXPECT_EQ(curve.Evaluate(1e9f), 2.0f);
    EXPECT_EQ(curve.Evaluate(-kInf), 1.0f);
    EXPECT_EQ(curve.Evaluate(kInf), 2.0f);
    // NaN compares false with every key time, so it needs a defined result: the first key's value.
    EXPECT_EQ(curve.Evaluate(std::nanf("")), 1.0f);

    // A curve without keys evaluates to 0, and one with a single key is constant whatever its
    // tangents say.
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    const AnimationCurve single({{3, 7, 1, 1}});
    EXPECT_EQ(single.Evaluate(-1), 7.0f);
    EXPECT_EQ(single.Evaluate(3), 7.0f);
    EXPECT_EQ(single.Evaluate(99), 7.0f);
}

TEST(AnimationCurveTest, LinearIsExactlyStraight) {
    struct Case {
        float t0, v0, t1, v1;
    };
    const Case cases[] = {{0, 1, 1, 0}, {0, 0, 1, 1}, {-2, 3, 5, -4}, {0.1f, 0.3f, 0.7f, 0.9f}};
    for (const Case& c : cases) {
        const AnimationCurve curve = AnimationCurve::Linear(c.t0, c.v0, c.t1, c.v1);
        ASSERT_EQ(curve.length(), 2);
        for (int i = 0; i <= 1000; ++i) {
            // Time and expected value are worked out in double, so the tolerance is left for the
            // error of the float evaluation.
            const double t = c.t0 + (static_cast<double>(c.t1) - c.t0) * i / 1000.0;
            const double expected = c.v0 + (static_cast<double>(c.v1) - c.v0) * (t - c.t0) / (c.t1 - c.t0);
            ASSERT_NEAR(curve.Evaluate(static_cast<float>(t)), expected, 1e-6) << "t = " << t;
        }
    }
    // Equal times cannot hold a slope: one key.
    const AnimationCurve degenerate = AnimationCurve::Linear(1, 2, 1, 5);
    EXPECT_EQ(degenerate.length(), 1);
    EXPECT_EQ(degenerate.Evaluate(0), 2.0f);
}

TEST(AnimationCurveTest, ConstantAndEaseInOut) {
    // The comparison is exact: two equal values with flat tangents must not pick up rounding noise
    // between the keys.
    const AnimationCurve flat = AnimationCurve::Constant(0, 1, 1);
    ASSERT_EQ(flat.length(), 2);
    for (float t : {-1.0f, 0.0f, 0.3f, 0.999f, 1.0f, 4.0f})
        EXPECT_EQ(flat.Evaluate(t), 1.0f) << t;

    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 2, 10);
    EXPECT_NEAR(ease.Evaluate(1), 5.0f, 1e-5f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 1.5625f, 1e-5f); // 10 * (3 s^2 - 2 s^3), s = 0.25
    // Flat ends: barely moves near either key.
    EXPECT_LT(ease.Evaluate(0.01f), 0.001f);
    // By symmetry with the start: s = 0.995 leaves the value about 10 * 3 * 0.005^2 = 0.00075
    // short of 10.
    EXPECT_GT(ease.Evaluate(1.99f), 9.999f);
}

TEST(AnimationCurveTest, InfiniteTangentHoldsTheLeftValue) {
    // Put into the Hermite formula, an infinite tangent would give infinity or NaN, so such a
    // segment becomes a step that jumps at its right key.
    const AnimationCurve outStep({{0, 0, 0, kInf}, {1, 1, 0, 0}, {2, 5, 0, 0}});
    EXPECT_EQ(outStep.Evaluate(0.5f), 0.0f);
    EXPECT_EQ(outStep.Evaluate(0.999f), 0.0f);
    EXPECT_EQ(outStep.Evaluate(1.0f), 1.0f);
    EXPECT_GT(outStep.Evaluate(1.5f), 1.0f); // the next segment is smooth again
    // The in-tangent of the right key has the same effect, and its sign does not matter.
    const AnimationCurve inStep({{0, 4, 0, 0}, {1, 1, -kInf, 0}});
    EXPECT_EQ(inStep.Evaluate(0.7f), 4.0f);
    EXPECT_EQ(inStep.Evaluate(1.0f), 1.0f);
}

TEST(AnimationCurveTest, KeysStaySortedAndUniqueByTime) {
    // Given out of order and with time 1 twice; the constructor has to sort and drop the
    // duplicate.
    AnimationCurve curve({{2, 20}, {0, 0}, {1, 10}, {1, 99}});
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve[1].value, 10.0f); // the first key of a time wins
    // AddKey returns the index where the key landed, here between times 0 and 1, or -1 when it is
    // refused.
    EXPECT_EQ(curve.AddKey(Keyframe(0.5f, 5)), 1);
    EXPECT_EQ(curve.AddKey(Keyframe(1, 7)), -1);
    EXPECT_EQ(curve.AddKey(Keyframe(std::nanf(""), 7)), -1);
    // A new first key shifts the others up by one, so indices held from before an edit are stale.
    EXPECT_EQ(curve.AddKey(Keyframe(-1, -10)), 0);
    ASSERT_EQ(curve.length(), 5);
    for (int i = 1; i < curve.length(); ++i)
        EXPECT_LT(curve[i - 1].time, curve[i].time);

    // Moving a key past its neighbours re-sorts; onto another key's time is refused.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(3, 30)), 4);
    EXPECT_EQ(curve.keys().back().value, 30.0f);
    // Key 0 is now the one at time 0. A refused move leaves the curve as it was, as the later
    // length check relies on.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(2, 1)), -1);
    EXPECT_EQ(curve.MoveKey(9, Keyframe(8, 1)), -1);
    // An index out of range is ignored; the next call removes time 0, leaving 0.5, 1, 2 and 3.
    curve.RemoveKey(-1);
    curve.RemoveKey(0);
    EXPECT_EQ(curve.length(), 4);
    EXPECT_EQ(curve[0].time, 0.5f);

    // Keys at an infinite or NaN time are dropped, since they cannot be ordered or span a segment.
    AnimationCurve bad({{0, 1}, {kInf, 2}, {std::nanf(""), 3}, {1, 4}});
    EXPECT_EQ(bad.length(), 2);
}

TEST(AnimationCurveTest, AddKeyByValueGetsTheNeighboursSlope) {
    AnimationCurve curve;
    curve.AddKey(0, 0);
    EXPECT_EQ(curve[0].outTangent, 0.0f);
    curve.AddKey(2, 4);
    EXPECT_EQ(curve[1].inTangent, 2.0f); // slope to its one neighbour
    // The slope runs from neighbour to neighbour, so the new key's own value of 3 has no influence
    // on it.
    const int mid = curve.AddKey(1, 3);
    EXPECT_EQ(mid, 1);
    EXPECT_EQ(curve[1].inTangent, 2.0f); // (4 - 0) / (2 - 0)
    EXPECT_EQ(curve[1].outTangent, 2.0f);
}
