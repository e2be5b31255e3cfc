/*
 * Checks single tweens from start to end: timing, delay, easing, loops, callbacks, update phases,
 * playback control and kills. Most tests animate local floats through pointers or reference
 * captures, step frames of 0.1 s unless another length is given, and compare the values with
 * hand-worked ones. A tween must therefore finish or be killed before the locals it writes to go
 * out of scope. The last tests cover handles to ended tweens, destroyed targets and reuse of
 * pooled tweens without new allocations.
 */
#include "TweenTestSupport.h"

#include "platform/engine/Transform.h"
#include "platform/math/AnimationCurve.h"
#include "platform/tween/Shortcuts.h"
#include "tests/support/AllocationCounter.h"

#include <string>
#include <vector>

namespace tweentest {
namespace {

using tween::Ease;
using tween::LoopType;
using tween::Tween;
using tween::Tweens;
using tween::UpdateType;

using Timing = TweenTest;

TEST_F(Timing, ValueFollowsTheEaseOverTheDurationAndLandsExactly) {
    float v = 10.0f;
    Tween t = Linear(&v, 20.0f, 1.0f);
    Frames(3);
    EXPECT_NEAR(v, 13.0f, 1e-4f);
    // Ten float steps of 0.1 s need not add up to exactly 1, so the end value has to be set as
    // such and not left to the sum of the steps.
    Frames(7);
    EXPECT_FLOAT_EQ(v, 20.0f);
    EXPECT_FALSE(t.IsActive()); // auto-kill after completion
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// The fifth frame uses up the delay and starts the tween with no time played yet, so v is still 5.
// Half a second later it is midway from 5 to 10. With a start value read at creation, it would be
// 5 at that point and not 7.5.
TEST_F(Timing, DelayIsWaitedAndTheStartValueIsReadWhenItEnds) {
    float v = 0.0f;
    bool started = false;
    Linear(&v, 10.0f, 1.0f).SetDelay(0.5f).OnStart([&] { started = true; });
    Frames(4);
    EXPECT_FALSE(started);
    v = 5.0f; // changed during the delay: the tween starts from here
    Frame();
    EXPECT_TRUE(started);
    EXPECT_FLOAT_EQ(v, 5.0f);
    Frames(5);
    EXPECT_NEAR(v, 7.5f, 1e-4f);
}

TEST_F(Timing, CurveEaseMapsNormalisedTimeToTheFractionCovered) {
    float v = 0.0f;
    // Covers half the way in the first fifth, holds, then finishes.
    math::AnimationCurve curve = math::AnimationCurve::Linear(0.0f, 0.0f, 0.2f, 0.5f);
    curve.AddKey(0.8f, 0.5f);
    curve.AddKey(1.0f, 1.0f);
    Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 100.0f, 2.0f).SetEase(curve);
    // v starts at 0 and heads for 100 over 20 frames, so it is 100 times the covered fraction:
    // frame 4 is time 0.2 and gives 50. The expected value comes from the same curve, so the check
    // does not depend on the shape AddKey gives between the keys.
    for (int frame = 1; frame <= 20; ++frame) {
        Frame();
        EXPECT_NEAR(v, 100.0f * curve.Evaluate(static_cast<float>(frame) / 20.0f), 1e-3f)
            << "frame " << frame;
    }
    EXPECT_NEAR(curve.Evaluate(0.2f), 0.5f, 1e-5f);
}

TEST_F(Timing, CallbacksFireInOrderAndOnce) {
    std::vector<std::string> log;
    float v = 0.0f;
    Linear(&v, 1.0f, 0.2f)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] { log.push_back("update"); })
        .OnStepComplete([&] { log.push_back("step"); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    Frames(4);
    // 0.2 s takes two frames, hence two updates. The end of the single loop counts as a step and
    // comes before "complete", and auto-kill comes last. The two extra frames show that nothing is
    // repeated.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "update", "step", "complete", "kill"}));
}

// A loop type with the values it should produce. values needs one entry for each of the seven
// frames the test plays, since it is indexed by frame.
struct LoopCase {
    const char* name;
    LoopType type;
    std::vector<float> values; // after each 0.25 s frame of a 0 → 1, 0.5 s tween looped 3 times
};

// Each loop lasts two frames, so every second frame lands on a loop end, where the types differ:
// Restart shows the next pass's start, Yoyo the turning point, and Incremental goes on from there,
// adding 1 per loop up to 3. The seventh frame comes after the end and must change nothing.
TEST_F(Timing, LoopsRestartYoyoAndIncrement) {
    const LoopCase cases[] = {
        {"restart", LoopType::Restart, {0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 1.0f, 1.0f}},
        {"yoyo", LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 1.0f}},
        {"incremental", LoopType::Incremental, {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.0f}},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The tween and its callbacks refer to these locals, which end with the loop body. Three
        // loops take 1.5 s, so the seven frames of 0.25 s are enough to finish it first.
        float v = 0.0f;
        int steps = 0;
        bool completed = false;
        Linear(&v, 1.0f, 0.5f).SetLoops(3, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
            completed = true;
        });
        std::vector<float> seen;
        for (int i = 0; i < 7; ++i) {
            Frame(0.25f);
            seen.push_back(v);
        }
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_NEAR(seen[i], c.values[i], 1e-4f) << "frame " << i;
        EXPECT_EQ(steps, 3);
        EXPECT_TRUE(completed);
    }
}

TEST_F(Timing, InfiniteLoopsNeverComplete) {
    float v = 0.0f;
    bool completed = false;
    Tween t = Linear(&v, 1.0f, 0.3f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
    Frames(100);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(completed);
    // 10 s hold 33 full loops of 0.3 s; the bound leaves room for rounding.
    EXPECT_GE(t.CompletedLoops(), 30);
    // An endless tween does not end by itself, and this one refers to the locals v and completed,
    // so it has to be killed before they go out of scope.
    t.Kill();
}

TEST_F(Timing, UnscaledTweensRunAtTimeScaleZeroAndScaledOnesWait) {
    float scaled = 0.0f, unscaled = 0.0f;
    Linear(&scaled, 1.0f, 1.0f);
    Linear(&unscaled, 1.0f, 1.0f).SetUpdate(true);
    engine::Time::SetTimeScale(0.0f);
    Frames(5);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
    // At half speed two frames give the scaled tween 2 * 0.05 = 0.1 s, while the unscaled one gets
    // the full 0.2 s on top of its 0.5.
    engine::Time::SetTimeScale(0.5f);
    Frames(2);
    EXPECT_NEAR(scaled, 0.1f, 1e-4f);
    EXPECT_NEAR(unscaled, 0.7f, 1e-4f);
}

TEST_F(Timing, LateTweensMoveAfterTheUpdatePhaseAndFixedOnesPerFixedStep) {
    float normal = 0.0f, late = 0.0f, fixed = 0.0f;
    Linear(&normal, 1.0f, 1.0f);
    Linear(&late, 1.0f, 1.0f).SetUpdate(UpdateType::Late);
    Linear(&fixed, 1.0f, 1.0f).SetUpdate(UpdateType::Fixed);
    // -1 is a value neither tween can produce, so a hook that never ran fails the checks below.
    float lateSeenInUpdate = -1.0f, normalSeenInLate = -1.0f;
    int fixedSteps = 0;
    auto h1 =
        engine::PlayerLoop::AddHook(engine::PlayerLoop::Phase::UpdateTasks, [&] { lateSeenInUpdate = late; });
    auto h2 = engine::PlayerLoop::AddHook(engine::PlayerLoop::Phase::LateUpdate,
                                          [&] { normalSeenInLate = normal; });
    auto h3 = engine::PlayerLoop::AddHook(engine::PlayerLoop::Phase::PhysicsStep, [&] { ++fixedSteps; });
    Frame(0.1f);
    EXPECT_FLOAT_EQ(lateSeenInUpdate, 0.0f); // late has not moved yet during Update
    EXPECT_NEAR(normalSeenInLate, 0.1f, 1e-4f);
    EXPECT_NEAR(late, 0.1f, 1e-4f);
    EXPECT_EQ(fixedSteps, 5);
    EXPECT_NEAR(fixed, 0.1f, 1e-4f); // five fixed steps of 0.02 s
    engine::Time::SetTimeScale(0.0f);
    Frame(0.1f);
    EXPECT_NEAR(fixed, 0.1f, 1e-4f); // no fixed step at time scale 0
    // The hooks belong to the player loop, not to this test, and they capture its locals by
    // reference, so they must be gone before it returns. An ASSERT above would return early on
    // failure and leave them in place.
    for (auto h : {h1, h2, h3})
        engine::PlayerLoop::RemoveHook(h);
}

TEST_F(Timing, PauseHoldsPlayResumesRestartReplaysAndFromPlaysBackwards) {
    float v = 0.0f;
    Tween t = Linear(&v, 1.0f, 1.0f).SetAutoKill(false);
    Frames(2);
    t.Pause();
    Frames(3);
    EXPECT_NEAR(v, 0.2f, 1e-4f);
    t.Play();
    Frames(8);
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive()); // auto-kill off: kept at its end
    // Restart writes the start value at once, before the next frame. It replays from the 0 read at
    // the first start, not from the current value 1.
    t.Restart();
    EXPECT_FLOAT_EQ(v, 0.0f);
    Frames(5);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    // With auto-kill off, the tween stays registered until it is killed, and it still points at v.
    t.Kill();

    float w = 3.0f;
    // From swaps the ends: the given 8 becomes the start and the current 3 the end, so halfway is
    // 5.5.
    Linear(&w, 8.0f, 1.0f).From();
    EXPECT_FLOAT_EQ(w, 8.0f); // jumps to the given value at once
    Frames(5);
    EXPECT_NEAR(w, 5.5f, 1e-4f);

    float r = 2.0f;
    // A relative tween takes the given value as an offset from the start: 2 + 3 = 5.
    Linear(&r, 3.0f, 1.0f).SetRelative();
    Frames(10);
    EXPECT_FLOAT_EQ(r, 5.0f);
}

using Kills = TweenTest;

TEST_F(Kills, ByTargetAndIdWithOrWithoutCompleting) {
    engine::GameObject* a = Make("A");
    engine::GameObject* b = Make("B");
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int completes = 0, kills = 0;
    Linear(&x, 1.0f, 1.0f).SetTarget(a).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Linear(&y, 1.0f, 1.0f).SetTarget(b).SetId("SlowDown").OnComplete([&] { ++completes; }).OnKill([&] {
        ++kills;
    });
    Linear(&z, 1.0f, 1.0f).SetId(7);
    Frames(2);
    EXPECT_TRUE(Tweens::IsTweening(a));
    // Kill returns the number of tweens it stopped. Without the second argument the value stays
    // where it is and only OnKill fires; with true, as for "SlowDown" below, the tween jumps to
    // its end and OnComplete fires as well.
    EXPECT_EQ(Tweens::Kill(a), 1);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(Tweens::Kill("SlowDown", true), 1);
    EXPECT_FLOAT_EQ(y, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 2);
    EXPECT_EQ(Tweens::Kill("SlowDown"), 0);
    EXPECT_EQ(Tweens::Kill(8), 0);
    EXPECT_EQ(Tweens::Kill(7, true), 1);
    // Both new tweens have the target b, so only the id tells them apart. They are killed before
    // any frame runs, so z keeps the 1 it got when the tween with id 7 was completed.
    Linear(&z, 2.0f, 1.0f).SetTarget(b).SetId("Volume");
    Linear(&y, 2.0f, 1.0f).SetTarget(b).SetId("Pitch");
    EXPECT_EQ(Tweens::KillTargetWithId(b, "Volume"), 1); // target and id both match
    EXPECT_EQ(Tweens::KillTargetWithId(a, "Pitch"), 0);
    EXPECT_EQ(Tweens::KillTargetWithId(b, "Pitch"), 1);
    kills = 2;
    EXPECT_FLOAT_EQ(z, 1.0f);
    Frames(3);
    EXPECT_NEAR(x, 0.2f, 1e-4f); // killed where it stood
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Kills, ACallbackMayKillAndCreateTweensAndStaleHandlesDoNothing) {
    float v = 0.0f, w = 0.0f;
    Tween first = Linear(&v, 1.0f, 0.2f);
    Tween second;
    // The callback runs while first is being finished and starts a new tween from there, so the
    // update has to cope with its set of tweens changing under it.
    first.OnComplete([&] {
        first.Kill(); // already completing: harmless
        second = Linear(&w, 1.0f, 0.2f);
    });
    Frames(2);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    Frames(2);
    EXPECT_FLOAT_EQ(w, 1.0f);
    // The slots are recycled: old handles must not reach the new tweens in them.
    float u = 0.0f;
    Tween third = Linear(&u, 1.0f, 1.0f);
    // None of these calls may touch third. Its value after one frame tells: a completed or killed
    // third would not be at 0.1, and one given the delay of 5 s would still be at 0.
    first.Kill(true);
    second.Complete();
    first.SetDelay(5.0f);
    EXPECT_TRUE(third.IsActive());
    Frame();
    EXPECT_NEAR(u, 0.1f, 1e-4f);
    third.Kill();
}

TEST_F(Kills, ADestroyedTargetStopsItsTweensWithoutReadingOrCallingBack) {
    engine::GameObject* go = Make();
    engine::Transform* t = go->transform();
    bool called = false;
    int setterCalls = 0;
    // Both callbacks set the same flag, so losing the target must skip OnKill as well as
    // OnComplete.
    tween::DOMove(t, {10, 0, 0}, 1.0f).OnComplete([&] { called = true; }).OnKill([&] { called = true; });
    tween::DOScale(t, 3.0f, 1.0f);
    // The getter and setter do not touch the object, so the counter shows whether the tween is
    // still driven after its target is gone. Its target is the GameObject, while the other two
    // animate the transform.
    Tweens::To<float>([] { return 0.0f; }, [&](float) { ++setterCalls; }, 1.0f, 1.0f).SetTarget(go);
    Frames(2);
    const int before = setterCalls;
    engine::Object::Destroy(go);
    Frames(3); // the GameObject is released at the end of the first; the sanitizers see any read
    EXPECT_FALSE(called);
    EXPECT_LE(setterCalls, before + 1); // at most the frame in which Destroy was still pending
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Kills, RunningTweensAllocateNothingOnceThePoolIsWarm) {
    std::vector<float> values(200, 0.0f);
    engine::GameObject* go = Make();
    // One round mixes 200 plain tweens with callbacks, a looped move and a sequence with a child,
    // a gap and a callback. The longest part is the move, with two loops of 0.3 s, so the ten
    // frames after each spawn end everything before the next round.
    auto spawn = [&] {
        for (float& v : values)
            Tweens::To<float>([p = &v] { return *p; }, [p = &v](float x) { *p = x; }, 1.0f, 0.3f)
                .SetEase(Ease::OutBack)
                .SetId("Pooled")
                .OnComplete([p = &v] { *p += 1.0f; });
        tween::DOMove(go->transform(), {1, 2, 3}, 0.3f).SetLoops(2, LoopType::Yoyo);
        tween::Tweens::CreateSequence()
            .Append(tween::DOScale(go->transform(), 2.0f, 0.1f))
            .AppendInterval(0.1f)
            .AppendCallback([] {});
    };
    spawn();
    Frames(10);
    spawn(); // the second round reuses the first one's slots
    Frames(10);
    // Counting begins only after two full rounds have grown the pool. The scope then covers
    // creating, playing and finishing a third, equal round, so an allocation in any of these steps
    // fails the test.
    support::AllocationScope scope;
    spawn();
    Frames(10);
    EXPECT_EQ(scope.count(), 0u);
}

} // namespace
} // namespace tweentest
