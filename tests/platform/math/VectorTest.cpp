/*
 * Checks the vector types against small cases whose results can be worked out by hand, with
 * Vector3 covered in full and Vector2 and Vector4 where they share a rule with it. Results that go
 * through rounding are compared with a tolerance, while results that must be exactly zero or
 * unchanged are compared exactly. Much of the attention goes to degenerate input: zero or tiny
 * vectors, opposite directions, steps longer than the distance left and a time step of zero.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

using math::Vector2;
using math::Vector3;
using math::Vector4;
using mathtest::Near;

TEST(Vector3Test, CrossFollowsTheLeftHandedAxes) {
    EXPECT_TRUE(Near(Vector3::Cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1}));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up));
    // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6 and 1*5 - 2*4 = -3.
    EXPECT_TRUE(Near(Vector3::Cross({1, 2, 3}, {4, 5, 6}), {-3, 6, -3}));
}

TEST(Vector3Test, NormalizedTurnsTinyVectorsToZero) {
    EXPECT_TRUE(Near(Vector3(3, 4, 0).normalized(), {0.6f, 0.8f, 0}));
    EXPECT_EQ(Vector3::zero.normalized().sqrMagnitude(), 0.0f);
    // Plain division by the length would give a unit vector here. The cut-off must lie between
    // this length and the 2e-5 of the next line, which still normalizes to 1.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized().sqrMagnitude(), 0.0f);
    EXPECT_FLOAT_EQ(Vector3(2e-5f, 0, 0).normalized().x, 1.0f);
    Vector3 v{0, -7, 0};
    v.Normalize();
    EXPECT_TRUE(Near(v, Vector3::down));
    EXPECT_EQ(Vector2(1e-6f, 0).normalized().sqrMagnitude(), 0.0f);
    EXPECT_EQ(Vector4(0, 0, 1e-6f, 0).normalized().sqrMagnitude(), 0.0f);
}

TEST(Vector3Test, EqualityIsApproximate) {
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1 + 1e-6f, 2, 3 - 1e-6f));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1.001f, 2, 3));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 3.001f));
    // Near 5 neighbouring floats are about 4.8e-7 apart, so the added 1e-6 does give a different
    // number and the comparison needs its tolerance.
    EXPECT_TRUE(Vector2(5, 5) == Vector2(5, 5 + 1e-6f));
    EXPECT_FALSE(Vector4(0, 0, 0, 1) == Vector4(0, 0, 0, 1.001f));
}

TEST(Vector3Test, AngleAndSignedAngle) {
    struct Case {
        Vector3 from, to, axis;
        float signedDeg;
    };
    // The sign is that of Cross(from, to) along the axis: forward x right is up, so the first case
    // is positive, and swapping the vectors or flipping the axis makes it negative. The last case
    // has vectors of different lengths in one direction, so length must not affect the angle.
    const Case cases[] = {
        {Vector3::forward, Vector3::right, Vector3::up, 90.0f},
        {Vector3::right, Vector3::forward, Vector3::up, -90.0f},
        {Vector3::forward, Vector3::right, Vector3::down, -90.0f},
        {Vector3::forward, {1, 0, 1}, Vector3::up, 45.0f},
        {Vector3::forward, Vector3::up, Vector3::right, -90.0f},
        {Vector3::forward, Vector3::down, Vector3::right, 90.0f},
        // No turning side when the vectors are opposite: the sign of zero is +.
        {Vector3::forward, Vector3::back, Vector3::up, 180.0f},
        {{0, 0, 5}, {0, 0, 0.1f}, Vector3::up, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.signedDeg, 1e-4f)
            << ::testing::PrintToString(c.from) << " -> " << ::testing::PrintToString(c.to);
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), std::fabs(c.signedDeg), 1e-4f);
    }
    // A zero vector has no direction, and the answer is exactly 0 rather than NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::up), 0.0f);
    // Small angles stay accurate (acos of a dot product would round them to 0).
    const float rad = 0.01f * math::Mathf::Deg2Rad;
    // The cosine of 0.01 degrees is about 1 - 1.5e-8, closer to 1 than to the next float below it,
    // so it rounds to 1 and only the sine still carries the angle.
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, {std::sin(rad), 0, std::cos(rad)}), 0.01f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f, 1e-4f);
}

TEST(Vector3Test, ProjectionsAndReflection) {
    EXPECT_TRUE(Near(Vector3::Project({1, 2, 3}, {0, 2, 0}), {0, 2, 0}));
    // The dot product 3 over the squared length 2 gives a factor of 1.5.
    EXPECT_TRUE(Near(Vector3::Project({1, 2, 3}, {1, 1, 0}), {1.5f, 1.5f, 0}));
    // The squared length to divide by is 0 here, so the projection must fall back to zero.
    EXPECT_TRUE(Near(Vector3::Project({1, 2, 3}, Vector3::zero), Vector3::zero));
    // The normal need not be of unit length: 10 / 25 * 5 = 2 is the part removed from y.
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3}));
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up), {1, 1, 0}));
}

TEST(Vector3Test, MoveTowardsClampAndLerp) {
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::zero, {0, 0, 10}, 2), {0, 0, 2}));
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::zero, {0, 0, 1}, 5), {0, 0, 1}));
    // Start and target coincide, so there is no direction to step along and the point must stay
    // put.
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 1}, {0, 0, 1}, 5), {0, 0, 1}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 4, 0}, 10), {3, 4, 0}));
    // Lerp limits the factor to 0..1, so 2 gives the end point and -1 the start. LerpUnclamped
    // with 2 goes on past the end: 1 + 2 * 2 = 5 and 1 + 4 * 2 = 9.
    EXPECT_TRUE(Near(Vector3::Lerp({1, 1, 1}, {3, 5, 1}, 2), {3, 5, 1}));
    EXPECT_TRUE(Near(Vector3::Lerp({1, 1, 1}, {3, 5, 1}, -1), {1, 1, 1}));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped({1, 1, 1}, {3, 5, 1}, 2), {5, 9, 1}));
    // Components are picked one by one, so the result equals neither input.
    EXPECT_TRUE(Near(Vector3::Min({1, 5, -2}, {3, 0, -1}), {1, 0, -2}));
    EXPECT_TRUE(Near(Vector3::Max({1, 5, -2}, {3, 0, -1}), {3, 5, -1}));
}

TEST(Vector3Test, SmoothDampReachesTargetWithoutOvershootAndSurvivesPausedFrames) {
    Vector3 pos{0, 0, 0};
    Vector3 vel{};
    const Vector3 target{0, 0, 10};
    for (int i = 0; i < 300; ++i) {
        // The velocity is passed back in at each step and carries the motion from one call to the
        // next. 300 steps of 0.02 make 6 seconds, twenty times the smoothing time of 0.3.
        pos = Vector3::SmoothDamp(pos, target, vel, 0.3f, math::Mathf::Infinity, 0.02f);
        ASSERT_LE(pos.z, target.z + 1e-4f) << "overshot at step " << i;
    }
    EXPECT_TRUE(Near(pos, target, 1e-3f));
    const Vector3 before = pos;
    pos = Vector3::SmoothDamp(pos, target, vel, 0.3f, math::Mathf::Infinity, 0.0f);
    // A tolerance of 0 demands that the position has not moved at all. The velocity is checked
    // next because dividing by the zero time step would leave a NaN there, which would spoil later
    // calls.
    EXPECT_TRUE(Near(pos, before, 0));
    EXPECT_FALSE(std::isnan(vel.x) || std::isnan(vel.y) || std::isnan(vel.z));
}

TEST(VectorConversionTest, DimensionsConvertWithZeroFill) {
    const Vector3 v = Vector2(1, 2);
    EXPECT_TRUE(Near(v, {1, 2, 0}));
    const Vector4 h = Vector3(1, 2, 3);
    EXPECT_EQ(h.w, 0.0f);
    EXPECT_EQ(static_cast<Vector2>(Vector3(4, 5, 6)).y, 5.0f);
    // The Vector2 widens to {1, 1, 0} before the sum, so z keeps its 3.
    EXPECT_TRUE(Near(Vector3(1, 2, 3) + Vector2(1, 1), {2, 3, 3}));
}
