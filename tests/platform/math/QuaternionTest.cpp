/*
 * Checks rotations mainly by what they do to vectors, since q and -q stand for the same turn and
 * their components would mislead. It fixes the handedness and the Euler order first, then reads
 * angles back, builds rotations from directions and vector pairs, and interpolates between them.
 * Poles, opposite vectors, zero vectors and nearly equal rotations get their own cases, because
 * the plain formulas divide by something close to zero there. Angles are in degrees throughout.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "platform/math/Quaternion.h"

using math::Quaternion;
using math::Vector3;
using mathtest::Near;
using mathtest::SameRotation;

namespace {
// Sine and cosine of 45 degrees, about 0.7071. Used both for quaternion parts and for the
// components of diagonal unit vectors.
const float kS = std::sqrt(0.5f);
}

TEST(QuaternionEulerTest, RotatesAxesTheLeftHandedWay) {
    struct Case {
        Vector3 euler, in, out;
    };
    // Angles are listed as x, y, z. With (90, 90, 0), forward pitches to down and the yaw about up
    // leaves it there; with the yaw first it would turn to right, which the pitch about that same
    // axis would not move.
    const Case cases[] = {
        // Pitch: a positive x tips the nose down.
        {{90, 0, 0}, Vector3::forward, {0, -1, 0}},
        {{90, 0, 0}, Vector3::up, {0, 0, 1}},
        // Yaw: a positive y turns forward to the right.
        {{0, 90, 0}, Vector3::forward, {1, 0, 0}},
        {{0, 90, 0}, Vector3::right, {0, 0, -1}},
        // Roll: a positive z turns right to up.
        {{0, 0, 90}, Vector3::right, {0, 1, 0}},
        {{0, 0, 90}, Vector3::up, {-1, 0, 0}},
        // Order: z first, then x, then y. Each case gives another answer in any other order.
        {{90, 90, 0}, Vector3::forward, {0, -1, 0}}, // pitched down first; the yaw keeps it down
        {{90, 90, 0}, Vector3::right, {0, 0, -1}},
        {{90, 0, 90}, Vector3::right, {0, 0, 1}}, // roll right->up, then pitch up->forward
        {{0, 90, 90}, Vector3::right, {0, 1, 0}}, // roll right->up, yaw keeps up
        {{0, 180, 0}, {1, 2, 3}, {-1, 2, -3}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out))
            << "Euler" << ::testing::PrintToString(c.euler) << " * " << ::testing::PrintToString(c.in);
    }
}

TEST(QuaternionEulerTest, EulerComposesYawPitchRoll) {
    // Products apply from the right: the roll of -70 comes first, then the pitch of 25, then the
    // yaw of 40. Euler takes the same numbers in x, y, z order.
    const Quaternion composed = Quaternion::AngleAxis(40, Vector3::up) *
                                Quaternion::AngleAxis(25, Vector3::right) *
                                Quaternion::AngleAxis(-70, Vector3::forward);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(25, 40, -70), composed));
    // Yaw of 90 by hand: (0, sin 45, 0, cos 45).
    const Quaternion q = Quaternion::Euler(0, 90, 0);
    // A quaternion holds the sine and cosine of half the angle, so 90 degrees gives 45 in both
    // parts.
    EXPECT_NEAR(q.y, kS, 1e-6f);
    EXPECT_NEAR(q.w, kS, 1e-6f);
}

TEST(QuaternionEulerTest, EulerAnglesReadsBackInZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    // Negative angles come back with a full turn added, -30 as 330. At a pole yaw and roll turn
    // about the same line: pitched to 90 they subtract, 30 - 20 = 10, and pitched to -90 they add,
    // 30 + 20 = 50.
    const Case cases[] = {
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{10, 200, 370}, {10, 200, 10}},
        {{-45, -45, -45}, {315, 315, 315}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 0, -1e-6f}, {0, 0, 0}}, // no 360
        // Poles: yaw and roll merge; all of it goes into y.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        SCOPED_TRACE(::testing::PrintToString(c.in));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            // Strictly below 360. Adding 360 to -1e-6 rounds to exactly 360 in float, where
            // neighbouring values are about 3e-5 apart, so wrapping alone would break this.
            EXPECT_LT(e[i], 360.0f);
            EXPECT_NEAR(e[i], c.out[i], 2e-3f) << "component " << i << " of " << ::testing::PrintToString(e);
        }
    }
}

TEST(QuaternionEulerTest, EulerAnglesRoundTripsEveryOrientation) {
    // The pitch stays a degree away from the poles, where yaw and roll could not be told apart.
    for (float x = -89.0f; x <= 89.0f; x += 17.8f) {
        for (float y = -180.0f; y <= 180.0f; y += 36.0f) {
            for (float z = -180.0f; z <= 180.0f; z += 45.0f) {
                const Quaternion q = Quaternion::Euler(x, y, z);
                // Compares rotations and not angles, since several triples name the same one: a
                // yaw of -180 reads back as 180.
                EXPECT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q, 1e-2f))
                    << x << ", " << y << ", " << z;
            }
        }
    }
    // Next to a pole, where the roll is nearly lost.
    const Quaternion nearPole = Quaternion::Euler(89.99f, 20, 30);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(nearPole.eulerAngles()), nearPole, 0.05f));
}

TEST(QuaternionLookRotationTest, MapsForwardAndUp) {
    struct Case {
        Vector3 forward, up, expectedForward, expectedUp;
    };
    // Neither input needs unit length. The part of up that lies along forward is removed: for
    // forward (0, 1, 1), up (0, 1, 0) leaves (0, 0.5, -0.5), which scales to (0, kS, -kS).
    const Case cases[] = {
        {Vector3::forward, Vector3::up, Vector3::forward, Vector3::up},
        {Vector3::right, Vector3::up, Vector3::right, Vector3::up},
        {Vector3::back, Vector3::up, Vector3::back, Vector3::up},
        {{0, 0, 5}, Vector3::right, Vector3::forward, Vector3::right},
        {{1, 0, 1}, {0, 3, 0}, {kS, 0, kS}, Vector3::up},
        // A slanted up is straightened to be perpendicular to forward.
        {Vector3::forward, {0, 1, 1}, Vector3::forward, Vector3::up},
        {{0, 1, 1}, Vector3::up, {0, kS, kS}, {0, kS, -kS}},
        // Straight up / down: up cannot be kept, the nose just pitches.
        {Vector3::up, Vector3::up, Vector3::up, Vector3::back},
        {Vector3::down, Vector3::up, Vector3::down, Vector3::forward},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        SCOPED_TRACE(::testing::PrintToString(c.forward) + " up " + ::testing::PrintToString(c.up));
        // Dot of a quaternion with itself is its squared length; the result must be a unit
        // quaternion even from unscaled input.
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * Vector3::forward, c.expectedForward));
        EXPECT_TRUE(Near(q * Vector3::up, c.expectedUp));
    }
    // Up may be left out and then acts as the world's up.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::up), Quaternion::Euler(-90, 0, 0)));
    // A zero vector has no direction to look in, so the result is no rotation at all.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero), Quaternion::identity));
}

TEST(QuaternionFromToTest, TurnsFromIntoToIncludingOpposites) {
    struct Case {
        Vector3 from, to;
    };
    // Covers general pairs, parallel ones of different length and exact opposites. For opposites
    // the cross product is zero and gives no axis, so one perpendicular to the vectors has to be
    // picked.
    const Case cases[] = {
        {Vector3::forward, Vector3::right}, {Vector3::up, Vector3::forward},
        {{1, 2, 3}, {-2, 0.5f, 1}},         {{0, 0, 3}, {0, 0, 7}},
        {Vector3::forward, Vector3::back},  {Vector3::right, Vector3::left},
        {Vector3::up, Vector3::down},       {{1, 1, 0}, {-1, -1, 0}},
        {{1, 2, 3}, {-1, -2, -3}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        SCOPED_TRACE(::testing::PrintToString(c.from) + " -> " + ::testing::PrintToString(c.to));
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
        // Both sides are normalized because a rotation keeps length: (0, 0, 3) cannot become (0,
        // 0, 7).
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized(), 1e-5f));
        // The shortest turn: its angle is the angle between the vectors.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(c.from, c.to), 1e-2f);
    }
    // A horizontal direction turns round about up (a U-turn, not a flip onto the roof).
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::forward, Vector3::back) * Vector3::up, Vector3::up));
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity));
}

TEST(QuaternionInterpolationTest, SlerpLerpAndRotateTowards) {
    const Quaternion yaw90 = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(
        SameRotation(Quaternion::Slerp(Quaternion::identity, yaw90, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(
        SameRotation(Quaternion::Slerp(Quaternion::identity, yaw90, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    // Slerp clamps t to 1, while the unclamped form below goes on past the end: 2 * 90 = 180.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, yaw90, 2.0f), yaw90));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(Quaternion::identity, yaw90, 2.0f),
                             Quaternion::Euler(0, 180, 0)));
    // At the midpoint a straight blend agrees with Slerp by symmetry; at 0.25 the two would differ
    // slightly.
    EXPECT_TRUE(
        SameRotation(Quaternion::Lerp(Quaternion::identity, yaw90, 0.5f), Quaternion::Euler(0, 45, 0)));
    // -q is the same rotation; interpolation must still take the short way.
    const Quaternion negYaw90{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w};
    EXPECT_TRUE(
        SameRotation(Quaternion::Slerp(Quaternion::identity, negYaw90, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(
        SameRotation(Quaternion::Lerp(Quaternion::identity, negYaw90, 0.5f), Quaternion::Euler(0, 45, 0)));
    // Nearly equal rotations take the straight-line branch and stay unit length.
    const Quaternion tiny = Quaternion::Euler(0, 0.5f, 0);
    // Slerp divides by the sine of the angle between its inputs, which is close to zero here.
    const Quaternion mid = Quaternion::Slerp(Quaternion::identity, tiny, 0.5f);
    EXPECT_TRUE(SameRotation(mid, Quaternion::Euler(0, 0.25f, 0), 1e-3f));

    // The last argument is the largest step in degrees. A step of 120 stops at the target 90 away,
    // and a distance of zero must not lead to a division by zero.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity, yaw90, 30),
                             Quaternion::Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity, yaw90, 120), yaw90));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(yaw90, yaw90, 5), yaw90));
}

TEST(QuaternionTest, AngleAxisInverseAndEquality) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    // A yaw of 270 is 90 the other way; Angle reports the smaller of the two.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 270, 0)), 90.0f, 1e-3f);
    // For a gap this small the dot differs from 1 by about 1e-7, close to the limit of float, so
    // an arc cosine of it would be too coarse.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 10.05f, 0)), 0.05f,
                2e-3f);

    // The axis is normalized inside, so its length of 5 has no effect; a zero axis gives identity.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, {0, 5, 0}), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, Vector3::zero), Quaternion::identity));
    float angle = 0;
    Vector3 axis;
    Quaternion::AngleAxis(120, {1, 1, 1}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 120.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3(1, 1, 1).normalized()));
    // The angle comes back positive with the axis reversed: -60 about up is the same turn as 60
    // about down.
    Quaternion::AngleAxis(-60, Vector3::up).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 60.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3::down));

    const Quaternion q = Quaternion::Euler(12, -50, 77);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity));
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3{1, 2, 3}), {1, 2, 3}));
    // (a * b) applies b first.
    EXPECT_TRUE(
        Near((Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0)) * Vector3::forward, Vector3::down));
    // Equality is about the rotation, so the negated quaternion is equal, yet one degree of roll
    // is enough to differ.
    EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
    EXPECT_TRUE(q != Quaternion::Euler(12, -50, 78));
    // A zero quaternion has no length to divide by and falls back to identity; the next one merely
    // needs scaling down from 3.
    EXPECT_TRUE(SameRotation(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity));
    EXPECT_TRUE(SameRotation(Quaternion(0, 0, 0, 3).normalized(), Quaternion::identity));
    // A default-constructed quaternion is identity, not all zeros.
    EXPECT_TRUE(SameRotation(Quaternion(), Quaternion::identity));
}
