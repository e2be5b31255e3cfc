/*
 * Feeds hand-made ray hits to GroundHitAverage and checks which it accepts and what mean it forms.
 * Add judges a hit by its distance and by its normal against the up vector given at construction,
 * and returns whether it counted. Counted hits enter a weighted mean that HasGround, Point and
 * Normal then report; refused hits leave no trace in it.
 */
#include "game/car/wheels/GroundHitAverage.h"

#include <gtest/gtest.h>

namespace Game::Car::Wheels {
namespace {

using math::Vector3;

// At this radius the expected weights are 1 - distance with a floor of 0.1: 0.3 would weigh 0.7,
// while 0.96 is raised from 0.04 to 0.1. The far end, at 1.0, is two radii away.
constexpr float kRadius = 0.5f;

TEST(GroundHitAverage, WhichHitsCountAndWhatTheyWeigh) {
    const Vector3 up = Vector3::up;
    const Vector3 facing = Vector3::up;
    const Vector3 away = Vector3::down;
    const Vector3 edgeOn = Vector3::forward; // normal . up == 0: not facing away
    // The rows sit on both sides of the limits: a distance must be above 0, and a normal facing
    // away from up is accepted only from one radius on, so 0.4999 is refused and 0.5 counts.
    struct Case {
        const char* name;
        Vector3 normal;
        float distance;
        bool counts;
        float weight;
    };
    const Case cases[] = {
        {"a hit at distance 0 is no hit", facing, 0.0f, false, 0.0f},
        {"negative distance", facing, -0.2f, false, 0.0f},
        {"near the start", facing, 0.1f, true, 0.9f},
        {"half way", facing, 0.5f, true, 0.5f},
        {"far end weighs 0.1", facing, 1.0f, true, 0.1f},
        {"just before the far end still 0.1", facing, 0.96f, true, 0.1f},
        {"past the far end still 0.1", facing, 1.2f, true, 0.1f},
        {"facing away in the near half", away, 0.3f, false, 0.0f},
        {"facing away just short of one radius", away, 0.4999f, false, 0.0f},
        {"facing away at one radius", away, 0.5f, true, 0.5f},
        {"facing away in the far half", away, 0.8f, true, 0.2f},
        {"edge-on in the near half", edgeOn, 0.2f, true, 0.8f},
    };
    for (const Case& c : cases) {
        // A new average for each row, so HasGround speaks for this hit alone and the mean of one
        // hit is the hit point itself, whatever its weight.
        GroundHitAverage average(up, kRadius);
        const Vector3 point{1.0f, 2.0f, 3.0f};
        EXPECT_EQ(average.Add(point, c.normal, c.distance), c.counts) << c.name;
        EXPECT_EQ(average.HasGround(), c.counts) << c.name;
        if (c.counts) {
            EXPECT_NEAR(GroundHitAverage::Weight(c.distance, kRadius), c.weight, 1e-6f) << c.name;
            EXPECT_TRUE(average.Point() == point) << c.name;
        }
    }
}

TEST(GroundHitAverage, NothingCountedLeavesZeroPointAndNormal) {
    GroundHitAverage average(Vector3::up, kRadius);
    // The two hits are refused for different reasons, the first for its zero distance, the second
    // for facing away within one radius. The total weight stays 0, and the results must be zero
    // vectors rather than a division by it.
    average.Add({0, 1, 0}, Vector3::up, 0.0f);
    average.Add({0, 1, 0}, Vector3::down, 0.2f);
    EXPECT_FALSE(average.HasGround());
    EXPECT_TRUE(average.Point() == Vector3::zero);
    EXPECT_TRUE(average.Normal() == Vector3::zero);
}

TEST(GroundHitAverage, MeanIsWeightedByDepthAndTheNormalIsUnitLength) {
    GroundHitAverage average(Vector3::up, kRadius);
    // Weights 0.75 and 0.25.
    average.Add({0.0f, 0.0f, 0.0f}, Vector3::up, 0.25f);
    average.Add({4.0f, 0.0f, 0.0f}, Vector3::right, 0.75f);
    // An ignored hit must not shift the mean.
    average.Add({100.0f, 0.0f, 0.0f}, Vector3::down, 0.1f);
    // (0 x 0.75 + 4 x 0.25) / (0.75 + 0.25) = 1. The normals blend to (0.25, 0.75, 0), only about
    // 0.79 long, which is why the result has to be normalized.
    EXPECT_TRUE(average.Point() == (Vector3{1.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(average.Normal() == (Vector3{0.25f, 0.75f, 0.0f}.normalized()));
    EXPECT_NEAR(average.Normal().magnitude(), 1.0f, 1e-6f);
}

} // namespace
} // namespace Game::Car::Wheels
