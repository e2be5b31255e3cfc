/*
 * Checks the ready-made tweens for transforms and audio sources against real engine objects. Each
 * test creates game objects, starts tweens whose handles are mostly dropped, steps frames and
 * reads the properties back. Moves, scales, turns and fades are compared at known times; punches,
 * shakes and curved paths are sampled over their whole run and held to bounds, since their exact
 * shape is not fixed here.
 */
#include "TweenTestSupport.h"

#include "platform/engine/AudioSource.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/tween/Shortcuts.h"

#include <cmath>
#include <vector>

namespace tweentest {
namespace {

using math::Quaternion;
using math::Vector3;
using tween::Ease;

using Shortcuts = TweenTest;

// Compares axis by axis, so a failure names the component that is off. The default eps leaves room
// for rounding in the transform and path calculations.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(Shortcuts, MoveLocalMoveScaleAndRotate) {
    engine::GameObject* parent = Make("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    engine::GameObject* child = engine::GameObject::Create("Child", parent->transform());
    tween::DOMove(parent->transform(), {20, 0, 0}, 1.0f).SetEase(Ease::Linear);
    tween::DOLocalMove(child->transform(), {0, 4, 0}, 1.0f).SetEase(Ease::Linear);
    tween::DOScale(child->transform(), 3.0f, 1.0f).SetEase(Ease::Linear);
    tween::DORotate(parent->transform(), {0, 90, 0}, 1.0f).SetEase(Ease::Linear);
    // Half of the second has passed, so each property is midway: the parent at 15 between 10 and
    // 20, the child's scale at 2 between 1 and 3. The child is read in local space, where the
    // parent's own move and turn do not show.
    Frames(5);
    ExpectNear(parent->transform()->position(), {15, 0, 0});
    ExpectNear(child->transform()->localPosition(), {0, 2, 0});
    ExpectNear(child->transform()->localScale(), {2, 2, 2});
    // Rotations are compared by the angle between them, because a quaternion and its negation
    // stand for the same rotation and their components could differ.
    EXPECT_NEAR(Quaternion::Angle(parent->transform()->rotation(), Quaternion::Euler(0, 45, 0)), 0.0f, 0.1f);
    Frames(5);
    EXPECT_NEAR(Quaternion::Angle(parent->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.1f);

    // Beyond 360: two full turns pass through every angle, the fast mode takes the short way.
    engine::GameObject* spinner = Make("Spinner");
    tween::DOLocalRotate(spinner->transform(), {0, 720, 0}, 1.0f, tween::RotateMode::FastBeyond360)
        .SetEase(Ease::Linear);
    // 0.3 of 720 degrees is 216. If the target were first reduced to 0 to 360 degrees, it would
    // equal the start and the spinner would stand still.
    Frames(3);
    EXPECT_NEAR(Quaternion::Angle(spinner->transform()->localRotation(), Quaternion::Euler(0, 216, 0)), 0.0f,
                0.1f);
}

TEST_F(Shortcuts, PunchesAndShakesStayNearTheirStrengthAndEndAtTheStart) {
    engine::GameObject* go = Make();
    engine::Transform* t = go->transform();
    t->SetLocalPosition({1, 1, 1});
    // One row per tween kind. The lambdas capture nothing, which lets them convert to plain
    // function pointers; the transform is passed in instead.
    struct Case {
        const char* name;
        tween::Tween (*make)(engine::Transform*);
        Vector3 (*read)(engine::Transform*);
        Vector3 rest;
        float reach; // the largest distance from the rest value a tween of strength 1 may go
    };
    // The reach is a distance over all three axes. Strength 1 on each axis gives a vector of
    // length 1.73, so those rows allow 1.8, while the punch along y alone is held to 1.
    const Case cases[] = {
        {"punch position",
         [](engine::Transform* x) {
             return tween::DOPunchPosition(x, {0, 1, 0}, 1.0f, 4.0f, 0.5f);
         },
         [](engine::Transform* x) { return x->localPosition(); },
         {1, 1, 1},
         1.0f},
        {"punch scale",
         [](engine::Transform* x) {
             return tween::DOPunchScale(x, {1, 1, 1}, 1.0f, 3.0f);
         },
         [](engine::Transform* x) { return x->localScale(); },
         {1, 1, 1},
         1.8f},
        {"shake position",
         [](engine::Transform* x) {
             return tween::DOShakePosition(x, 1.0f, {1, 1, 1}, 20.0f);
         },
         [](engine::Transform* x) { return x->localPosition(); },
         {1, 1, 1},
         1.8f},
    };
    // All cases share one transform in turn, so each relies on the one before having restored the
    // position or scale it changed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(t);
        float furthest = 0.0f;
        // 20 frames of 0.05 s fill the 1 s duration, so the read after the loop sees the finished
        // tween.
        for (int i = 0; i < 20; ++i) {
            Frame(0.05f);
            furthest = std::max(furthest, Vector3::Distance(c.read(t), c.rest));
        }
        // Guards against a tween that does nothing, which would pass the two checks below.
        EXPECT_GT(furthest, 0.2f);
        EXPECT_LE(furthest, c.reach);
        ExpectNear(c.read(t), c.rest);
    }
    // A punch swings towards the punch first, then back past the start by the elasticity.
    t->SetLocalPosition({0, 0, 0});
    tween::DOPunchPosition(t, {0, 1, 0}, 1.0f, 1.0f, 0.5f);
    float high = 0.0f, low = 0.0f;
    for (int i = 0; i < 100; ++i) {
        Frame(0.01f);
        high = std::max(high, t->localPosition().y);
        low = std::min(low, t->localPosition().y);
    }
    EXPECT_GT(high, 0.5f);
    EXPECT_LT(low, -0.05f);
    // Elasticity 0.5 lets the swing back reach at most half of the swing forward.
    EXPECT_GT(low, -0.5f * high);
}

TEST_F(Shortcuts, PathsRunAtConstantSpeedThroughEveryWaypoint) {
    engine::GameObject* go = Make();
    engine::Transform* t = go->transform();
    const std::vector<Vector3> points{{1, 0, 0}, {1, 3, 0}};
    // The path begins at the current position, which is not in the list. Time is shared out by
    // length, not by waypoint: after 0.25 s one of the four units is done, which is the first
    // point, and after 0.5 s two are, one of them upwards.
    tween::DOPath(t, points, 1.0f); // 4 units in all: 1 along x, then 3 up
    Frame(0.25f);
    ExpectNear(t->position(), {1, 0, 0});
    Frame(0.25f);
    ExpectNear(t->position(), {1, 1, 0});
    Frames(5, 0.1f);
    ExpectNear(t->position(), {1, 3, 0});

    t->SetPosition({0, 0, 0});
    const std::vector<Vector3> curve{{2, 2, 0}, {4, 0, 0}, {6, 2, 0}};
    std::vector<Vector3> seen;
    tween::DOPath(t, curve, 1.0f, tween::PathMode::CatmullRom, true).OnUpdate([&] {
        seen.push_back(t->position());
    });
    Frames(20, 0.05f);
    ExpectNear(t->position(), {6, 2, 0});
    bool passedMiddle = false;
    // The samples need not hit the waypoint itself. The three chords add up to about 8.5 units, so
    // 20 steps are a little over 0.4 apart and the nearest sample should lie within about half of
    // that.
    for (const Vector3& p : seen)
        passedMiddle = passedMiddle || Vector3::Distance(p, {4, 0, 0}) < 0.35f;
    EXPECT_TRUE(passedMiddle);
    // Equal time steps cover nearly equal distances along the curve.
    float shortest = 1e9f, longest = 0.0f;
    // The last gap is left out, and the one from the start to the first sample is never recorded,
    // so only steps inside the curve are compared.
    for (std::size_t i = 1; i + 1 < seen.size(); ++i) {
        const float d = Vector3::Distance(seen[i], seen[i - 1]);
        shortest = std::min(shortest, d);
        longest = std::max(longest, d);
    }
    EXPECT_LT(longest / shortest, 1.15f);
    // Facing along the path: at the end it heads up and right.
    EXPECT_GT(t->forward().y, 0.3f);
}

// The fade's target is the audio source component itself, so Kill finds it by that pointer. After
// 0.4 s the volume is 0.6, and it must stay there in the frames after the kill.
TEST_F(Shortcuts, AudioSourceVolumeFadesAndKillsByTheSource) {
    engine::GameObject* go = Make();
    auto* source = go->AddComponent<engine::AudioSource>();
    source->SetVolume(1.0f);
    tween::DOFade(source, 0.0f, 1.0f).SetEase(Ease::Linear);
    Frames(4);
    EXPECT_NEAR(source->volume(), 0.6f, 1e-4f);
    EXPECT_EQ(tween::Tweens::Kill(source), 1);
    Frames(2);
    EXPECT_NEAR(source->volume(), 0.6f, 1e-4f);
}

} // namespace
} // namespace tweentest
