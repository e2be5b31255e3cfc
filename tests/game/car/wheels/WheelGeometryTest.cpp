#include "game/car/wheels/WheelGeometry.h"

#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Game::Car::Wheels {
namespace {

using math::Vector3;

TEST(RaycastFan, CastsAThirdOfTheArrayRoundedUp) {
    struct Case {
        int raycastCount;
        int cast;
    };
    const Case cases[] = {{25, 9}, {24, 8}, {26, 9}, {27, 9}, {3, 1}, {1, 1}, {0, 0}, {-3, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(RaycastFanSize(c.raycastCount), c.cast) << c.raycastCount;
}

TEST(RaycastFan, NineRaysFortyDegreesApartAroundTheWheelsAxle) {
    // A wheel yawed and rolled a little, so the fan is checked in the wheel's own frame.
    const math::Quaternion mount = math::Quaternion::Euler(5.0f, 30.0f, -8.0f);
    const Vector3 forward = mount * Vector3::forward;
    const Vector3 right = mount * Vector3::right;
    const Vector3 up = mount * Vector3::up;

    const int n = RaycastFanSize(25);
    ASSERT_EQ(n, 9);
    EXPECT_TRUE(RaycastFanDirection(forward, right, 0, n) == forward);
    for (int i = 0; i < n; ++i) {
        const Vector3 d = RaycastFanDirection(forward, right, i, n);
        const Vector3 next = RaycastFanDirection(forward, right, (i + 1) % n, n);
        EXPECT_NEAR(d.magnitude(), 1.0f, 1e-5f) << i;
        EXPECT_NEAR(Vector3::Dot(d, right), 0.0f, 1e-5f) << i;
        EXPECT_NEAR(Vector3::Angle(d, next), 40.0f, 1e-2f) << i;
        // Measured about the axle, the fan turns the same way all round: i x 40 degrees.
        const float turned = Vector3::SignedAngle(forward, d, right);
        const float expected = static_cast<float>(i * 40 > 180 ? i * 40 - 360 : i * 40);
        EXPECT_NEAR(turned, expected, 1e-2f) << i;
    }
    // The second ray already points partly downwards or upwards: the fan is a full circle, not a
    // half, so both vertical halves are covered.
    int below = 0, above = 0;
    for (int i = 0; i < n; ++i) {
        const float vertical = Vector3::Dot(RaycastFanDirection(forward, right, i, n), up);
        below += vertical < -0.1f;
        above += vertical > 0.1f;
    }
    EXPECT_EQ(below, 4);
    EXPECT_EQ(above, 4);
}

TEST(GroundPenetration, IsTheDepthOfTheGroundPointInsideTheRim) {
    const Vector3 centre{2.0f, 1.0f, 3.0f};
    const float r = 0.5f;
    struct Case {
        const char* name;
        Vector3 groundPoint;
        float penetration;
    };
    const Case cases[] = {
        {"straight below, 0.1 deep", centre - Vector3::up * 0.4f, 0.1f},
        {"straight below, on the rim", centre - Vector3::up * 0.5f, 0.0f},
        {"at the centre", centre, 0.5f},
        // 0.3 ahead the rim is only 0.4 below the centre (3-4-5 triangle).
        {"0.3 ahead, 0.1 deep", centre + Vector3::forward * 0.3f - Vector3::up * 0.3f, 0.1f},
        {"0.3 behind, on the rim", centre - Vector3::forward * 0.3f - Vector3::up * 0.4f, 0.0f},
        // Sideways offsets do not count: the wheel is measured in its own plane.
        {"0.2 to the side", centre + Vector3::right * 0.2f - Vector3::up * 0.4f, std::sqrt(0.01f + 0.04f)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(GroundPenetration(c.groundPoint, centre, Vector3::forward, Vector3::up, r), c.penetration,
                    1e-5f)
            << c.name;
    }
}

TEST(GroundPenetration, StaysFiniteWhenRoundingPutsThePointJustBeyondTheRim) {
    const float p =
        GroundPenetration(Vector3::forward * 0.5000001f, Vector3::zero, Vector3::forward, Vector3::up, 0.5f);
    EXPECT_TRUE(std::isfinite(p));
    EXPECT_NEAR(p, 0.0f, 1e-5f);
}

} // namespace
} // namespace Game::Car::Wheels
