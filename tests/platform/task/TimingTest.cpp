/*
 * Checks in which frame and phase each kind of wait resumes. Coroutines write a Stamp when they
 * continue, and PhaseOf gives the phase expected for a timing. Where a wait begins decides which
 * run of its timing comes next, so the tests start waits between frames, from an Update hook ahead
 * of the pump, and from inside a pump by way of AfterYield. Later tests count frames for delays,
 * calls for WaitUntil and steps for FixedUpdate, with the frame length passed in so that the
 * numbers are exact.
 */
#include "TaskTestSupport.h"

#include "platform/task/DelayAwaiter.h"
#include "platform/task/DelayFrameAwaiter.h"
#include "platform/task/NextFrameAwaiter.h"
#include "platform/task/Task.h"
#include "platform/task/WaitUntilAwaiter.h"
#include "platform/task/YieldAwaiter.h"

#include <string>
#include <vector>

namespace task::testing {
namespace {

using engine::PlayerLoop;
using Phase = PlayerLoop::Phase;
using TimingTests = TaskTest;

// A Stamp still at its defaults means that the coroutine has not resumed yet. The defaulted
// comparison covers both members, so one EXPECT_EQ checks frame and phase together.
struct Stamp {
    std::int64_t frame = -1;
    Phase phase = Phase::Count;
    bool operator==(const Stamp&) const = default;
};

Stamp Now() { return {engine::Time::frameCount(), PlayerLoop::CurrentPhase()}; }

const char* TimingName(Timing t) {
    switch (t) {
    case Timing::FixedUpdate:
        return "FixedUpdate";
    case Timing::Update:
        return "Update";
    case Timing::LastOfFrame:
        return "LastOfFrame";
    case Timing::Count:
        break;
    }
    return "?";
}

// Waits on the Update timing resume in UpdateTasks, a phase of its own after Phase::Update. That
// gap is what lets a hook start a wait before the pump of the same frame.
Phase PhaseOf(Timing t) {
    switch (t) {
    case Timing::FixedUpdate:
        return Phase::FixedUpdate;
    case Timing::Update:
        return Phase::UpdateTasks;
    case Timing::LastOfFrame:
        return Phase::LastTasks;
    // Count is not a real timing; it leaves the switch for the fallback value below.
    case Timing::Count:
        break;
    }
    return Phase::Count;
}

// Records where the wait made by `wait()` resumes.
template <class Wait>
Task<> StampAfter(Wait wait, Stamp* resumed) {
    co_await wait();
    *resumed = Now();
}

// Gets onto `first` with a Yield, then records where `await second` resumes.
template <class Second>
Task<> AfterYield(Timing first, Second second, Stamp* before, Stamp* after) {
    // Moves the coroutine into the pump of `first`, so the second wait begins while that pump is
    // running and not between frames.
    co_await Yield(first);
    *before = Now();
    co_await second();
    *after = Now();
}

TEST_F(TimingTests, NextFrameNeverResumesInTheFrameItWasAwaitedIn) {
    // Awaited from the pump of each timing, NextFrame must skip what is left of that frame, even the
    // later LastOfFrame pump that a Yield would reach.
    const Timing timings[] = {Timing::Update, Timing::LastOfFrame};
    for (Timing from : timings) {
        for (Timing to : timings) {
            SCOPED_TRACE(std::string(TimingName(from)) + " -> " + TimingName(to));
            Stamp before, after;
            Task<> t = AfterYield(
                from, [to] { return NextFrame(to); }, &before, &after);
            Frame();
            // The first frame must have reached `before`, since the expected stamp below is
            // computed from it.
            ASSERT_EQ(before.frame, FrameCount());
            EXPECT_FALSE(t.IsCompleted());
            Frame();
            EXPECT_TRUE(t.IsCompleted());
            // If the second wait began in frame 1, it must end in frame 2 for each of the four
            // pairs, in the phase that belongs to `to`.
            EXPECT_EQ(after, (Stamp{before.frame + 1, PhaseOf(to)}));
        }
    }
}

TEST_F(TimingTests, NextFrameAwaitedBeforeThePumpStillWaitsForTheNextFrame) {
    Stamp started, resumed;
    // The hook runs ahead of this frame's UpdateTasks pump. A Yield started at this point resumes
    // in that very pump, so the test separates NextFrame from Yield.
    OnFirstUpdate([&] {
        started = Now();
        StampAfter([] { return NextFrame(); }, &resumed).Forget();
    });
    Frame();
    EXPECT_EQ(resumed.frame, -1) << "resumed by the UpdateTasks pump of the frame it was awaited in";
    Frame();
    EXPECT_EQ(resumed, (Stamp{started.frame + 1, Phase::UpdateTasks}));
}

TEST_F(TimingTests, NextFrameAwaitedBetweenFramesResumesInTheNextOne) {
    const std::int64_t start = FrameCount();
    Stamp resumed;
    Task<> t = StampAfter([] { return NextFrame(); }, &resumed);
    Frame();
    // Started outside a frame, the wait has no current frame to skip, so the first one that runs
    // already counts as the next.
    EXPECT_EQ(resumed, (Stamp{start + 1, Phase::UpdateTasks}));
}

TEST_F(TimingTests, YieldResumesAtTheNextRunOfItsTiming) {
    struct Case {
        Timing from, to;
        int frameDelta; // frames between the first and the second resumption
    };
    const Case cases[] = {
        {Timing::Update, Timing::Update, 1},           // awaited during the Update pump: next frame's
        {Timing::Update, Timing::LastOfFrame, 0},      // LastOfFrame has not run yet in this frame
        {Timing::LastOfFrame, Timing::Update, 1},      // Update already ran in this frame
        {Timing::LastOfFrame, Timing::LastOfFrame, 1}, // awaited during that very pump
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(TimingName(c.from)) + " -> " + TimingName(c.to));
        Stamp before, after;
        Task<> t = AfterYield(
            c.from, [to = c.to] { return Yield(to); }, &before, &after);
        // The first frame serves the initial Yield, and the second is enough for the rows with a
        // frameDelta of 1.
        Frames(2);
        ASSERT_TRUE(t.IsCompleted());
        EXPECT_EQ(before.phase, PhaseOf(c.from));
        EXPECT_EQ(after, (Stamp{before.frame + c.frameDelta, PhaseOf(c.to)}));
    }
}

TEST_F(TimingTests, UpdateResumptionsComeBeforeLastOfFrameOnesWithinAFrame) {
    std::vector<std::string> order;
    auto record = [](Timing timing, std::vector<std::string>* order) -> Task<> {
        co_await Yield(timing);
        order->push_back(std::string(TimingName(timing)) + "@" + std::to_string(engine::Time::frameCount()));
    };
    // Started in the opposite order on purpose.
    Task<> last = record(Timing::LastOfFrame, &order);
    Task<> update = record(Timing::Update, &order);
    Frame();
    // The fixture's reset puts the frame count at 0, so the first frame is number 1. Timing
    // decides the order here, not the order of starting.
    EXPECT_EQ(order, (std::vector<std::string>{"Update@1", "LastOfFrame@1"}));
}

TEST_F(TimingTests, YieldFromABehaviourUpdateResumesInTheSameFrame) {
    Stamp started, resumed;
    OnFirstUpdate([&] {
        started = Now();
        StampAfter([] { return Yield(); }, &resumed).Forget();
    });
    Frame();
    EXPECT_EQ(resumed, (Stamp{started.frame, Phase::UpdateTasks}));
}

TEST_F(TimingTests, WaitsAddedDuringAPumpWaitForTheNextPump) {
    // A task that yields in a loop must make exactly one step per pump, however many times it yields.
    int steps = 0;
    Task<> t = [](int* steps) -> Task<> {
        // The loop has no end of its own; the wait it leaves parked is dropped when the fixture
        // resets the runtime.
        for (;;) {
            co_await Yield();
            ++*steps;
        }
    }(&steps);
    Frames(5);
    // If a wait added during a pump were served by that same pump, the task would keep it busy
    // forever and Frames(5) would not return.
    EXPECT_EQ(steps, 5);
}

TEST_F(TimingTests, FrameStepsUntilDelayEnds) {
    // dt = 0.1 s of real time per frame, time scale 0.2: scaled frames are 0.02 s long.
    struct Case {
        const char* name;
        float scale;
        int milliseconds;
        DelayType type;
        int frames; // frames until resumption; 0 = no suspension; -1 = still waiting after 200
    };
    // The frame counts are the delay divided by the time each frame contributes. At scale 0.2 a
    // 0.1 s frame adds 20 ms of scaled time, so 1000 ms takes 50 frames, while the unscaled and
    // realtime rows take 1000 / 100 = 10. A delay of 250 ms at scale 1 needs 2.5 frames and so
    // ends in the third.
    const Case cases[] = {
        {"scaled 1 s at 0.2", 0.2f, 1000, DelayType::DeltaTime, 50},
        {"unscaled 1 s at 0.2", 0.2f, 1000, DelayType::UnscaledDeltaTime, 10},
        {"realtime 1 s at 0.2", 0.2f, 1000, DelayType::Realtime, 10},
        {"scaled 1 s at 1", 1.0f, 1000, DelayType::DeltaTime, 10},
        {"scaled 0.25 s rounds up to whole frames", 1.0f, 250, DelayType::DeltaTime, 3},
        {"scaled frozen at scale 0", 0.0f, 100, DelayType::DeltaTime, -1},
        {"unscaled runs at scale 0", 0.0f, 300, DelayType::UnscaledDeltaTime, 3},
        {"realtime runs at scale 0", 0.0f, 300, DelayType::Realtime, 3},
        {"zero delay does not suspend", 1.0f, 0, DelayType::DeltaTime, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Time::SetTimeScale(c.scale);
        Task<> t = [](int ms, DelayType type) -> Task<> { co_await Delay(ms, type); }(c.milliseconds, c.type);
        int frames = 0;
        // The limit keeps the row frozen at scale 0 from looping forever; a task still waiting
        // after 200 frames is compared as -1.
        while (!t.IsCompleted() && frames < 200) {
            Frame(0.1f);
            ++frames;
        }
        EXPECT_EQ(t.IsCompleted() ? frames : -1, c.frames);
        // Drops the wait that the frozen row leaves behind, so the next row starts with nothing
        // parked.
        Scheduler::Reset();
    }
}

TEST_F(TimingTests, DelayDoesNotCountTheFrameItStartsIn) {
    // Started from an Update hook, the frame's own delta was spent before the wait began.
    Stamp started, resumed;
    OnFirstUpdate([&] {
        started = Now();
        StampAfter([] { return Delay(100); }, &resumed).Forget();
    });
    Frames(3, 0.1f);
    // One 0.1 s frame covers the whole 100 ms. Had the starting frame been counted, the wait would
    // have ended in that frame's own pump, and the stamp would show started.frame.
    EXPECT_EQ(resumed, (Stamp{started.frame + 1, Phase::UpdateTasks}));
}

TEST_F(TimingTests, DelaySecondsMatchesDelayInMilliseconds) {
    Task<> t = []() -> Task<> { co_await DelaySeconds(0.5f, DelayType::UnscaledDeltaTime); }();
    // Four frames make 0.4 s of the 0.5 s, so the task must still be waiting; the fifth completes
    // it.
    Frames(4, 0.1f);
    EXPECT_FALSE(t.IsCompleted());
    Frame(0.1f);
    EXPECT_TRUE(t.IsCompleted());
}

TEST_F(TimingTests, DelayFrameCountsFrames) {
    struct Case {
        Timing timing;
        int frames;
    };
    const Case cases[] = {
        {Timing::Update, 0}, {Timing::Update, 1}, {Timing::Update, 3}, {Timing::LastOfFrame, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(TimingName(c.timing)) + " x" + std::to_string(c.frames));
        // The frame count carries on from row to row, so each row measures from its own start: the
        // row of 3 frames begins at frame 3 and resumes in frame 6.
        const std::int64_t start = FrameCount();
        Stamp resumed;
        Task<> t = StampAfter([c] { return DelayFrame(c.frames, c.timing); }, &resumed);
        EXPECT_EQ(t.IsCompleted(), c.frames == 0);
        // Runs one frame more than needed, so a wait that ends one frame late shows up as a wrong
        // frame number.
        Frames(c.frames + 1);
        // A wait of 0 frames does not suspend, so its stamp is taken outside the pump and has no
        // phase to compare.
        if (c.frames > 0) {
            EXPECT_EQ(resumed, (Stamp{start + c.frames, PhaseOf(c.timing)}));
        }
    }
}

TEST_F(TimingTests, DelayFrameFromThePumpOfItsTimingCountsTheNextFrames) {
    Stamp before, after;
    Task<> t = AfterYield(
        Timing::Update, [] { return DelayFrame(2); }, &before, &after);
    Frames(3);
    // The Yield resumes in frame 1, and that frame is not counted, so DelayFrame(2) ends in frame
    // 3, the last one run.
    EXPECT_EQ(after.frame, before.frame + 2);
}

TEST_F(TimingTests, WaitUntilIsCheckedOnceAtTheAwaitThenOncePerFrame) {
    int calls = 0;
    bool ready = false;
    std::int64_t resumed = -1;
    Task<> t = [](int* calls, const bool* ready, std::int64_t* resumed) -> Task<> {
        co_await WaitUntil([calls, ready] {
            ++*calls;
            return *ready;
        });
        *resumed = engine::Time::frameCount();
    }(&calls, &ready, &resumed);
    // This first check happens during the call itself, before any frame has run.
    EXPECT_EQ(calls, 1);
    for (int frame = 1; frame <= 4; ++frame) {
        Frame();
        EXPECT_EQ(calls, 1 + frame);
    }
    ready = true;
    EXPECT_FALSE(t.IsCompleted()); // nothing checks between frames
    Frame();
    EXPECT_EQ(resumed, FrameCount());
    // One check at the await, four in the frames that found it false and one in the frame that
    // found it true make 6.
    EXPECT_EQ(calls, 6);
}

TEST_F(TimingTests, WaitUntilAlreadyTrueDoesNotSuspend) {
    int calls = 0;
    Task<> t = [](int* calls) -> Task<> { co_await WaitUntil([calls] { return ++*calls > 0; }); }(&calls);
    EXPECT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(calls, 1);
}

TEST_F(TimingTests, WaitUntilStartedInAFrameIsNotCheckedTwiceInIt) {
    int calls = 0;
    OnFirstUpdate([&] {
        // The limit of 100 is far out of reach in two frames, so the predicate stays false and the
        // test can simply count its calls.
        [](int* calls) -> Task<> { co_await WaitUntil([calls] { return ++*calls > 100; }); }(&calls).Forget();
    });
    Frame();
    // The check made at the await stands for this frame; the pump that follows in it must not ask
    // again.
    EXPECT_EQ(calls, 1);
    Frame();
    EXPECT_EQ(calls, 2);
}

TEST_F(TimingTests, WaitUntilPredicateErrorIsRethrownAtTheAwait) {
    int calls = 0;
    Task<> t = [](int* calls) -> Task<> {
        co_await WaitUntil([calls]() -> bool {
            // Call 1 is made at the await and calls 2 and 3 in the first two frames, so the error
            // arises inside a pump. It must reach the awaiting task without breaking out of the
            // frame loop.
            if (++*calls == 3) throw std::runtime_error("predicate failed");
            return false;
        });
    }(&calls);
    Frames(3);
    ASSERT_TRUE(t.IsFaulted());
    EXPECT_THROW(t.Result(), std::runtime_error);
}

TEST_F(TimingTests, FixedUpdateTimingResumesOncePerFixedStep) {
    // 0.1 s frames, 0.02 s fixed steps: five steps per frame, none at time scale 0.
    int steps = 0;
    Task<> t = [](int* steps) -> Task<> {
        for (;;) {
            co_await Yield(Timing::FixedUpdate);
            // The coroutine must continue inside the fixed step, where fixed time applies, and not
            // afterwards in the same frame.
            EXPECT_TRUE(engine::Time::inFixedTimeStep());
            ++*steps;
        }
    }(&steps);
    Frame(0.1f);
    EXPECT_EQ(steps, 5);
    engine::Time::SetTimeScale(0.0f);
    Frame(0.1f);
    // At time scale 0 a frame contains no fixed steps, so the task stays parked and the count does
    // not move.
    EXPECT_EQ(steps, 5);
}

TEST_F(TimingTests, FixedUpdateDelayCountsFixedSteps) {
    Task<> scaled = []() -> Task<> { co_await Delay(100, DelayType::DeltaTime, Timing::FixedUpdate); }();
    Task<> frames = []() -> Task<> { co_await DelayFrame(7, Timing::FixedUpdate); }();
    Frame(0.1f); // 5 steps of 0.02 s
    // On this timing each step contributes 0.02 s, so five steps make up the 100 ms within a
    // single frame.
    EXPECT_TRUE(scaled.IsCompleted());
    // DelayFrame counts fixed steps here, not rendered frames: five of the seven pass in the first
    // frame and the other two in the second.
    EXPECT_FALSE(frames.IsCompleted());
    Frame(0.1f);
    EXPECT_TRUE(frames.IsCompleted());
}

} // namespace
} // namespace task::testing
