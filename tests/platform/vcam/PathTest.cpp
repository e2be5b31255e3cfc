/*
 * Checks smooth paths and the two components that ride on them, a virtual camera's tracked dolly
 * and a free-running cart. A place on a path can be given in path units (one per waypoint step),
 * in metres or as a fraction of the length, and riders convert from their chosen unit. On the
 * straight test path the waypoints are 10 m apart, so 15 m, 1.5 path units and 0.75 normalized are
 * the same place.
 */
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/DollyCart.h"
#include "platform/vcam/SmoothPath.h"
#include "platform/vcam/TrackedDolly.h"
#include "platform/vcam/VirtualCamera.h"

#include "tests/platform/engine/EngineTestSupport.h"

namespace {

using enginetest::EngineTest;
using enginetest::Near;
using math::Vector3;
using vcam::PositionUnits;
using vcam::SmoothPath;

class PathTest : public EngineTest {
protected:
    // A straight 20 m path along +Z through three waypoints, and an L-shaped one.
    SmoothPath* Straight() {
        auto* p = Make("Path")->AddComponent<SmoothPath>();
        p->SetWaypoints({{{0, 0, 0}}, {{0, 0, 10}}, {{0, 0, 20}}});
        return p;
    }
};

TEST_F(PathTest, PassesThroughWaypointsAndMeasuresItsLength) {
    SmoothPath* p = Straight();
    // An open path ends at its last waypoint, so three waypoints give a range of 0 to 2.
    EXPECT_FLOAT_EQ(p->MaxPos(), 2.0f);
    EXPECT_NEAR(p->PathLength(), 20.0f, 1e-3f);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Near(p->EvaluatePosition(static_cast<float>(i)), {0, 0, 10.0f * i}));
    p->transform()->SetPosition({5, 0, 0});
    EXPECT_TRUE(Near(p->EvaluatePosition(1.0f), {5, 0, 10})) << "the path moves with its transform";
    EXPECT_TRUE(Near(p->EvaluateTangent(0.5f).normalized(), {0, 0, 1}));
}

TEST_F(PathTest, ConvertsBetweenUnits) {
    SmoothPath* p = Straight();
    struct Case {
        float pos;
        PositionUnits units;
        float native;
    };
    // The last three cases lie outside the path and are clamped to its ends: −3 m becomes 0, while
    // 99 m and 7 path units both become 2.
    const Case cases[] = {
        {5.0f, PositionUnits::Distance, 0.5f},    {15.0f, PositionUnits::Distance, 1.5f},
        {0.75f, PositionUnits::Normalized, 1.5f}, {1.25f, PositionUnits::PathUnits, 1.25f},
        {-3.0f, PositionUnits::Distance, 0.0f},   {99.0f, PositionUnits::Distance, 2.0f},
        {7.0f, PositionUnits::PathUnits, 2.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(p->ToNativePathUnits(c.pos, c.units), c.native, 1e-3f) << c.pos;
        // Clamping loses the input, so values at the ends cannot be converted back: 99 m becomes
        // 2, which would return as 20 m.
        if (c.native > 0.0f && c.native < 2.0f) {
            EXPECT_NEAR(p->FromPathNativeUnits(c.native, c.units), c.pos, 1e-3f) << c.pos;
        }
    }
    // The checks above have already used the old distances, so a stale table would show up here as
    // 20 m.
    p->SetWaypoints({{{0, 0, 0}}, {{0, 0, 30}}});
    EXPECT_NEAR(p->PathLength(), 30.0f, 1e-3f) << "new waypoints rebuild the distance table";
}

TEST_F(PathTest, LoopedPathWrapsAround) {
    auto* p = Make("Loop")->AddComponent<SmoothPath>();
    p->SetWaypoints({{{0, 0, 0}}, {{10, 0, 0}}, {{10, 0, 10}}, {{0, 0, 10}}});
    p->SetLooped(true);
    // Closing the loop adds a segment from the last waypoint to the first, so four waypoints give
    // 4, not 3.
    EXPECT_FLOAT_EQ(p->MaxPos(), 4.0f);
    EXPECT_TRUE(Near(p->EvaluatePosition(4.0f), {0, 0, 0}));
    // Position 5 wraps to 1, the second waypoint.
    EXPECT_TRUE(Near(p->EvaluatePosition(5.0f), {10, 0, 0}));
    EXPECT_NEAR(p->StandardizeUnit(-0.25f, PositionUnits::Normalized), 0.75f, 1e-6f);
    // The spline through the square's corners bulges outwards a little.
    EXPECT_GT(p->PathLength(), 40.0f);
    EXPECT_LT(p->PathLength(), 44.0f);
}

TEST_F(PathTest, TrackedDollyStandsAtThePathPositionInItsUnits) {
    SmoothPath* p = Straight();
    // The default blend is left alone: the dolly shot is the only camera, and the first one is
    // shown at once.
    auto* brain = Make("Main")->AddComponent<vcam::CameraBrain>();
    auto* go = Make("Dolly");
    auto* cam = go->AddComponent<vcam::VirtualCamera>();
    auto* body = go->AddComponent<vcam::TrackedDolly>();
    body->path = p;
    body->pathOffset = {1, 2, 0};
    struct Case {
        float pos;
        PositionUnits units;
        Vector3 expected;
    };
    // The offset moves the camera 1 m sideways and 2 m up from the path point. On this path that
    // leaves z as the distance travelled: 1.5 path units is 15 m, and half of the length is 10 m.
    const Case cases[] = {{1.5f, PositionUnits::PathUnits, {1, 2, 15}},
                          {4.0f, PositionUnits::Distance, {1, 2, 4}},
                          {0.5f, PositionUnits::Normalized, {1, 2, 10}}};
    for (const Case& c : cases) {
        body->positionUnits = c.units;
        body->pathPosition = c.pos;
        Frame();
        EXPECT_TRUE(Near(brain->transform()->position(), c.expected, 1e-3f)) << c.pos;
    }
    EXPECT_EQ(cam->trackedDolly(), body);
}

TEST_F(PathTest, AutoDollyFollowsTheNearestPointToTheTarget) {
    SmoothPath* p = Straight();
    auto* car = Make("Car");
    auto* go = Make("Dolly");
    auto* cam = go->AddComponent<vcam::VirtualCamera>();
    cam->follow = car->transform();
    auto* body = go->AddComponent<vcam::TrackedDolly>();
    body->path = p;
    body->positionUnits = PositionUnits::Distance;
    body->autoDolly.enabled = true;
    body->autoDolly.positionOffset = -2.0f;
    // The car drives 4 m beside the path, so the nearest path point has the car's z. The offset of
    // −2 then puts the dolly 2 m behind: z = 17 gives 15.
    const float zs[] = {3.0f, 8.0f, 17.0f};
    for (float z : zs) {
        car->transform()->SetPosition({4, 0, z});
        // The camera is updated directly, so no brain is needed.
        cam->UpdateCameraState(kFrame);
        EXPECT_NEAR(body->pathPosition, z - 2.0f, 0.02f) << z;
    }
    body->autoDolly.enabled = false;
    car->transform()->SetPosition({0, 0, 1});
    cam->UpdateCameraState(kFrame);
    // 15 is what the last step of the loop left, 17 − 2.
    EXPECT_NEAR(body->pathPosition, 15.0f, 0.02f) << "switched off, the position stays put";
}

TEST_F(PathTest, DollyCartMovesBySpeedOrByPosition) {
    SmoothPath* p = Straight();
    auto* cart = Make("Cart")->AddComponent<vcam::DollyCart>();
    cart->path = p;
    cart->speed = 6.0f; // m/s
    Frames(10, 0.1f);
    EXPECT_NEAR(cart->position, 6.0f, 1e-3f);
    EXPECT_TRUE(Near(cart->transform()->position(), {0, 0, 6}, 1e-3f));
    EXPECT_TRUE(Near(cart->transform()->forward(), {0, 0, 1}, 1e-3f));
    // Fifty more frames at 6 m/s would take the cart to 36 m.
    Frames(50, 0.1f);
    EXPECT_NEAR(cart->position, 20.0f, 1e-3f) << "an open path stops the cart at its end";

    // The speed is cleared first, or the next frame would also move the cart on from the position
    // set here. A quarter of 20 m is z = 5.
    cart->speed = 0.0f;
    cart->positionUnits = PositionUnits::Normalized;
    cart->position = 0.25f;
    Frame();
    EXPECT_TRUE(Near(cart->transform()->position(), {0, 0, 5}, 1e-3f));
}

} // namespace
