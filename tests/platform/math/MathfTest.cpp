/*
 * Checks the scalar maths helpers with tables of inputs and expected results, chosen around the
 * places where such functions tend to differ: halves, equal ends, negative input, wrap-around and
 * zero. Most helpers are plain functions of their arguments. The smoothing ones also take a
 * velocity by reference, which the caller has to keep and pass back in on the next step, so they
 * are tested by running them in a loop.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/math/Mathf.h"

namespace Mathf = math::Mathf;

TEST(MathfRoundTest, HalvesGoToTheEvenNeighbour) {
    struct Case {
        float in;
        int out;
    };
    // The two large values lie just below 2^23 = 8388608, where floats are 0.5 apart; from there
    // on a float has no fraction left to round.
    const Case cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {3.5f, 4},
        {-0.5f, 0},
        {-1.5f, -2},
        {-2.5f, -2},
        {-3.5f, -4},
        {2.4f, 2},
        {2.6f, 3},
        {-2.6f, -3},
        {-2.4f, -2},
        {0.0f, 0},
        {7.0f, 7},
        {-7.0f, -7},
        {8388607.5f, 8388608},
        {8388606.5f, 8388606},
        // The largest float below 0.5: floor(x + 0.5) would give 1 here.
        {0.49999997f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
        // Zero and negative zero compare equal, so the sign of a rounded -0.5 is left open.
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.out)) << c.in;
    }
}

TEST(MathfTest, InverseLerpClampsAndHandlesEqualEnds) {
    struct Case {
        float a, b, v, out;
    };
    // Ends may be in falling order: (2.5 - 10) / (0 - 10) = 0.75. Equal ends would divide by zero
    // and give 0 instead.
    const Case cases[] = {{0, 10, 5, 0.5f},     {0, 10, -5, 0}, {0, 10, 15, 1},
                          {10, 0, 2.5f, 0.75f}, {3, 3, 3, 0},   {3, 3, 7, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.a, c.b, c.v), c.out) << c.a << " " << c.b << " " << c.v;
}

TEST(MathfTest, RepeatPingPongAndDeltaAngle) {
    struct Case {
        float t, length, repeat;
    };
    // The result stays in the range from 0 up to length for negative input too, where fmod would
    // keep the sign: -10 becomes 350, not -10. A length of 0 gives 0.
    const Case repeats[] = {{370, 360, 10},  {-10, 360, 350},  {720, 360, 0},
                            {5.5f, 2, 1.5f}, {-0.5f, 2, 1.5f}, {3, 0, 0}};
    for (const Case& c : repeats)
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-4f) << c.t << " " << c.length;

    // The wave repeats after twice the length. With length 2, t = 3 is on the way back at 4 - 3 =
    // 1, and -1 wraps to 3 and gives the same.
    const Case pingPongs[] = {{3, 2, 1}, {5, 2, 1}, {4, 2, 0}, {1, 2, 1}, {2, 2, 2}, {-1, 2, 1}};
    for (const Case& c : pingPongs)
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.repeat, 1e-4f) << c.t;

    struct Angles {
        float current, target, delta;
    };
    // Differences fall in the range above -180 up to and including 180. From 10 to 350 is 340,
    // less a full turn is -20; an exact half turn comes out as +180 from either side.
    const Angles deltas[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180},
                             {0, 190, -170}, {720, 45, 45}, {0, 540, 180}, {-30, 30, 60}};
    for (const Angles& c : deltas)
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f)
            << c.current << " -> " << c.target;

    // The result is not wrapped back: 350 + 20 * 0.5 = 360. The second call clamps t to 1 and ends
    // at 370.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 3.0f), 370.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    // The 20 degrees left are within the step, so the target is returned as given, 10 and not 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 50), 10.0f, 1e-4f);
}

TEST(MathfTest, SignApproximatelyAndMoveTowards) {
    // Zero counts as positive, so the result is never 0.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);

    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // The tolerance grows with the size of the values: 0.5 is far too much near 1 but passes at a
    // million. Around zero a tiny fixed margin remains, as the next two checks show.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-44f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));

    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_EQ(Mathf::Lerp(2, 4, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5.0f);
    // 10 * (3 * 0.25^2 - 2 * 0.25^3) = 10 * 0.15625.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 2), 10.0f);
}

TEST(MathfTest, SmoothDampConvergesCapsSpeedAndSurvivesPausedFrames) {
    float pos = 0, vel = 0;
    // 1000 steps of 0.02 are 20 seconds, twice what 100 units take at the top speed of 10.
    for (int i = 0; i < 1000; ++i) {
        const float prev = pos;
        pos = Mathf::SmoothDamp(pos, 100, vel, 0.3f, 10, 0.02f);
        ASSERT_LE(pos, 100.0f) << "overshot at step " << i;
        // At most 10 * 0.02 = 0.2 per step, with one percent of slack for rounding.
        ASSERT_LE(pos - prev, 10 * 0.02f * 1.01f) << "faster than maxSpeed at step " << i;
    }
    EXPECT_NEAR(pos, 100.0f, 0.5f);

    // A paused frame (time scale 0) must not turn the velocity into NaN, even when already on target.
    pos = 5;
    vel = 0;
    EXPECT_EQ(Mathf::SmoothDamp(pos, 5, vel, 0.3f, Mathf::Infinity, 0.0f), 5.0f);
    EXPECT_FALSE(std::isnan(vel));
    vel = 2;
    // With no time passed, both position and velocity stay as they were, so the motion resumes at
    // the same speed.
    EXPECT_EQ(Mathf::SmoothDamp(1, 5, vel, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
    EXPECT_EQ(vel, 2.0f);

    // Angles take the short way round.
    float angVel = 0;
    float angle = 350;
    for (int i = 0; i < 200; ++i)
        angle = Mathf::SmoothDampAngle(angle, 10, angVel, 0.2f, Mathf::Infinity, 0.02f);
    EXPECT_NEAR(Mathf::DeltaAngle(angle, 10), 0.0f, 1e-2f);
    // The short way from 350 to 10 goes up through 360, so the raw angle ends near 370.
    EXPECT_GT(angle, 350.0f);
}

TEST(MathfTest, PowersOfTwo) {
    struct Case {
        int in, next;
        bool isPow2;
    };
    // Zero and negative numbers are not powers of two and have 1 as their next one. The usual bit
    // test n & (n - 1) == 0 would accept 0 by itself.
    const Case cases[] = {{0, 1, false}, {1, 1, true},        {3, 4, false}, {4, 4, true},
                          {5, 8, false}, {1000, 1024, false}, {-4, 1, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.in), c.next) << c.in;
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.in), c.isPow2) << c.in;
    }
}
