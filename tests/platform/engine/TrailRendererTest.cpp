/*
 * Moves an object along +X in 1/8 s frames and checks which points its trail keeps and what ribbon
 * they make. A step of one unit drops a point in each drawn frame, so a point's x tells which
 * frame made it. Age, the point limit, clearing and undrawn frames then take points away.
 */
#include "platform/engine/TrailRenderer.h"

#include "tests/platform/engine/EngineTestSupport.h"

namespace {

using engine::TrailRenderer;
using enginetest::EngineTest;
using enginetest::Near;
using math::Vector3;

constexpr float kEighth = 0.125f;

class TrailRendererTest : public EngineTest {
protected:
    TrailRenderer* Trail() {
        auto* trail = Make("Tyre")->AddComponent<TrailRenderer>();
        // Half a second is four frames, so a point dropped in frame n is gone in frame n + 4.
        trail->time = 0.5f;
        trail->minVertexDistance = 0.5f;
        return trail;
    }
    // Moves the object `step` along +X a frame for `frames` frames.
    void Drive(TrailRenderer* trail, int frames, float step = 1.0f) {
        for (int i = 0; i < frames; ++i) {
            // The move comes before the frame, so the first point lies at x = 1 and not at the
            // start.
            trail->transform()->Translate({step, 0, 0}, engine::Transform::Space::World);
            Frame(kEighth);
        }
    }
};

TEST_F(TrailRendererTest, PointsAreDroppedByDistanceAndLiveForTheTrailTime) {
    TrailRenderer* trail = Trail();
    Drive(trail, 3);
    EXPECT_EQ(trail->positionCount(), 3);
    EXPECT_TRUE(Near(trail->GetPosition(0), {3, 0, 0})) << "newest first";
    Drive(trail, 6);
    EXPECT_EQ(trail->positionCount(), 4) << "0.5 s at 1/8 s a frame";
    // The three moves add up to 0.3, still under 0.5. The points of frames 6 to 8 run out by frame
    // 12, leaving the one at x = 9.
    Drive(trail, 3, 0.1f);
    EXPECT_EQ(trail->positionCount(), 1) << "moves under the minimum drop nothing; old points age out";
    EXPECT_TRUE(Near(trail->GetPosition(0), {9.0f, 0, 0}));
}

TEST_F(TrailRendererTest, EmittingOffAgesTheRibbonOutAndClearEmptiesIt) {
    TrailRenderer* trail = Trail();
    Drive(trail, 4);
    trail->emitting = false;
    // By frame 6 the points of frames 1 and 2 are gone; those at x = 3 and 4 remain, and two more
    // frames end them too.
    Drive(trail, 2);
    EXPECT_EQ(trail->positionCount(), 2);
    EXPECT_TRUE(Near(trail->GetPosition(0), {4, 0, 0}));
    Drive(trail, 2);
    EXPECT_EQ(trail->positionCount(), 0);
    trail->emitting = true;
    Drive(trail, 3);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    EXPECT_EQ(trail->BuildRibbon({0, 10, 0}), 0);
}

TEST_F(TrailRendererTest, RibbonFacesTheCameraWithItsWidthCurve) {
    TrailRenderer* trail = Trail();
    trail->widthMultiplier = 2.0f;
    trail->widthCurve = math::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.5f);
    Drive(trail, 3);
    // Three points give two vertices each, newest first. Widths are 2 × 1 = 2 at the object and 2
    // × 0.5 = 1 at the far end.
    const int n = trail->BuildRibbon({2, 10, 0}); // camera above
    ASSERT_EQ(n, 6);
    const auto v = trail->vertices();
    // Seen from above, a ribbon along X spreads along Z; full width at the object, half at the end.
    EXPECT_TRUE(Near(v[1].position - v[0].position, {0, 0, -2}, 1e-3f));
    EXPECT_TRUE(Near(v[5].position - v[4].position, {0, 0, -1}, 1e-3f));
    EXPECT_FLOAT_EQ(v[0].uv.x, 0.0f);
    EXPECT_FLOAT_EQ(v[5].uv.x, 1.0f);
}

TEST_F(TrailRendererTest, AFullRingDropsTheOldestPoint) {
    TrailRenderer* trail = Trail();
    // A long life rules out ageing, so only the limit of 8 removes points: of x = 1 to 20, those
    // from 13 to 20 stay.
    trail->time = 100.0f;
    trail->maxPoints = 8;
    Drive(trail, 20);
    EXPECT_EQ(trail->positionCount(), 8);
    EXPECT_TRUE(Near(trail->GetPosition(7), {13, 0, 0}));
}

TEST_F(TrailRendererTest, UndrawnFramesHoldNoPointsAndDrawingStartsAfresh) {
    TrailRenderer* trail = Trail();
    Drive(trail, 3);
    engine::PlayerLoop::SetDrawing(false);
    Drive(trail, 3);
    EXPECT_EQ(trail->positionCount(), 0);
    engine::PlayerLoop::SetDrawing(true);
    // The object reached x = 6 undrawn, so the new points are at 7 and 8.
    Drive(trail, 2);
    ASSERT_EQ(trail->positionCount(), 2) << "no ribbon back to where drawing stopped";
    EXPECT_TRUE(Near(trail->GetPosition(1), {7, 0, 0}));
}

} // namespace
