/*
 * Checks a seeded random generator in two ways: exactly, by comparing outputs and repeated runs
 * value for value, and statistically, by counting large samples against the ranges and densities
 * they should have. Separate Random instances are tested beside the static functions, which share
 * one stream that InitState restarts, so a test seeds that stream before drawing from it. Because
 * the seeds are fixed, a statistical check cannot pass on one run and fail on the next.
 */
#include <climits>
#include <cmath>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "platform/math/Random.h"

using math::Random;

TEST(RandomTest, GeneratorMatchesTheXoshiro128StarStarReference) {
    // Reference outputs of xoshiro128** from state {1, 2, 3, 4}, and of our seeding (SplitMix64)
    // for seed 0: any platform or compiler must produce exactly these.
    Random r;
    r.SetState({{1, 2, 3, 4}});
    // The first value can be traced by hand: the second state word 2 times 5 is 10, rotated left
    // by 7 is 1280, times 9 is 11520. The step then turns that word into 2 ^ (3 ^ 1) = 0, hence
    // the 0 that follows.
    const std::uint32_t expected[] = {11520u, 0u, 5927040u, 70819200u, 2031721883u, 1637235492u};
    for (std::uint32_t e : expected)
        EXPECT_EQ(r.NextUInt(), e);

    Random seeded(0);
    const std::uint32_t seed0[] = {3737715805u, 2584255861u, 2876756834u, 3286328325u};
    for (std::uint32_t e : seed0)
        EXPECT_EQ(seeded.NextUInt(), e);
}

TEST(RandomTest, SameSeedRepeatsEveryKindOfDraw) {
    // Takes the generator by reference so that it advances through all 50 rounds. If one kind of
    // draw used up a varying number of outputs, every later value would shift and the exact
    // comparison would fail.
    auto draws = [](Random& r) {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(static_cast<float>(r.NextRange(-5, 5)));
            out.push_back(r.NextRange(2.0f, 3.0f));
            out.push_back(r.NextFloat());
            const math::Vector2 c = r.NextInsideUnitCircle();
            out.push_back(c.x);
            out.push_back(c.y);
            out.push_back(r.NextRotation().w);
        }
        return out;
    };
    Random a(1234), b(1234), c(1235);
    const std::vector<float> first = draws(a);
    EXPECT_EQ(first, draws(b));
    EXPECT_NE(first, draws(c));

    Random::InitState(77);
    std::vector<int> run1;
    for (int i = 0; i < 100; ++i)
        run1.push_back(Random::Range(0, 1000));
    // The instance below gets the same seed on purpose: if it shared state with the static
    // functions, its draws would swallow every other value of run2.
    Random::InitState(77);
    // A separate instance's draws must not disturb the shared stream.
    Random own(77);
    std::vector<int> run2;
    for (int i = 0; i < 100; ++i) {
        own.NextUInt();
        run2.push_back(Random::Range(0, 1000));
    }
    EXPECT_EQ(run1, run2);

    const Random::State saved = Random::GetState();
    const float next = Random::value();
    Random::RestoreState(saved);
    EXPECT_EQ(Random::value(), next);
}

TEST(RandomTest, IntRangeIncludesBothEnds) {
    Random r(42);
    std::map<int, int> counts;
    const int draws = 30000;
    for (int i = 0; i < draws; ++i)
        ++counts[r.NextRange(1, 3)];
    // Three keys here, plus 1, 2 and 3 each being present below, prove that no other value was
    // drawn.
    ASSERT_EQ(counts.size(), 3u);
    for (int v = 1; v <= 3; ++v) {
        ASSERT_TRUE(counts.count(v)) << v;
        EXPECT_NEAR(counts[v], draws / 3, draws / 30) << "value " << v; // within 10% of uniform
    }
    // Reversed bounds swap; equal bounds give that value; the full int range works.
    for (int i = 0; i < 1000; ++i) {
        // The full int range drawn below holds 2^32 values, one more than a 32-bit count can
        // express. Its result is dropped because any int is valid.
        const int v = r.NextRange(3, 1);
        ASSERT_TRUE(v >= 1 && v <= 3) << v;
        ASSERT_EQ(r.NextRange(5, 5), 5);
        (void)r.NextRange(INT_MIN, INT_MAX);
        const int neg = r.NextRange(-2, -1);
        ASSERT_TRUE(neg == -2 || neg == -1) << neg;
    }
    Random::InitState(9);
    std::map<int, int> shared;
    for (int i = 0; i < 3000; ++i)
        ++shared[Random::Range(1, 3)];
    EXPECT_EQ(shared.size(), 3u);
    EXPECT_EQ(shared.begin()->first, 1);
    EXPECT_EQ(shared.rbegin()->first, 3);
}

TEST(RandomTest, FloatDrawsStayInRange) {
    Random r(7);
    // Each starts at the opposite end, so the first draw replaces both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = r.NextFloat();
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
        lo = std::fmin(lo, v);
        hi = std::fmax(hi, v);
        const float f = r.NextRange(0.1f, 0.7f);
        ASSERT_TRUE(f >= 0.1f && f <= 0.7f) << f;
        const float g = r.NextRange(5.0f, -5.0f);
        ASSERT_TRUE(g >= -5.0f && g <= 5.0f) << g;
    }
    // The chance that 20000 uniform draws all miss the lowest thousandth is about e^-20.
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

TEST(RandomTest, GeometricDraws) {
    Random r(3);
    int nearCentre = 0, nearRim = 0;
    math::Vector2 sum;
    for (int i = 0; i < 20000; ++i) {
        const math::Vector2 c = r.NextInsideUnitCircle();
        ASSERT_LE(c.magnitude(), 1.0f) << c.x << ", " << c.y;
        sum += c;
        const float m = c.magnitude();
        // The bool adds 0 or 1. Picking the radius itself uniformly would put about 10% of the
        // points in each ring, instead of 0.1^2 = 1% and 1 - 0.9^2 = 19%.
        nearCentre += m < 0.1f;
        nearRim += m > 0.9f;
        ASSERT_LE(r.NextInsideUnitSphere().magnitude(), 1.0f);
        ASSERT_NEAR(r.NextOnUnitSphere().magnitude(), 1.0f, 1e-5f);
        const math::Quaternion q = r.NextRotation();
        ASSERT_NEAR(std::sqrt(math::Quaternion::Dot(q, q)), 1.0f, 1e-5f);
    }
    // Uniform in the disc: area fractions 1% and 19%, and no drift off centre.
    EXPECT_NEAR(nearCentre / 20000.0, 0.01, 0.005);
    EXPECT_NEAR(nearRim / 20000.0, 0.19, 0.02);
    EXPECT_LT((sum / 20000.0f).magnitude(), 0.02f);
}
