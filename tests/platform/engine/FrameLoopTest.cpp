/*
 * Drives the player loop with chosen frame lengths and compares the callbacks that ran, and the
 * clock readings, with exact expectations. A test registers hooks or recorders, sets the time
 * scale if it matters, runs frames and then reads the Journal or a counter that its hook updates.
 * The first tests fix the phase order and the rules for adding and removing hooks; the later ones
 * cover fixed steps, clamping, frozen or invalid time, and exceptions. Frame lengths are picked
 * around the 0.02 s fixed step, so changing one usually changes the expected counts.
 */
#include "EngineTestSupport.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace enginetest {
namespace {

using engine::PlayerLoop;
using engine::Time;
using Phase = PlayerLoop::Phase;

// Adds nothing to EngineTest; it gives these tests their suite name and the parameterized fixtures
// below a common base.
class FrameLoopTest : public EngineTest {};

TEST_F(FrameLoopTest, OneFrameRunsEveryPhaseInTheDocumentedOrder) {
    const std::pair<Phase, const char*> phases[] = {{Phase::FixedUpdate, "FixedUpdate"},
                                                    {Phase::PhysicsStep, "PhysicsStep"},
                                                    {Phase::PhysicsCallbacks, "PhysicsCallbacks"},
                                                    {Phase::Update, "Update"},
                                                    {Phase::UpdateRoutines, "UpdateRoutines"},
                                                    {Phase::UpdateTasks, "UpdateTasks"},
                                                    {Phase::LateUpdate, "LateUpdate"},
                                                    {Phase::LateTweens, "LateTweens"},
                                                    {Phase::CameraBrain, "CameraBrain"},
                                                    {Phase::LastTasks, "LastTasks"},
                                                    {Phase::Render, "Render"},
                                                    {Phase::EndOfFrame, "EndOfFrame"}};
    // Added in reverse, so only the loop's own order can put them right.
    for (auto it = std::rbegin(phases); it != std::rend(phases); ++it)
        JournalHook(it->first, it->second);
    Make("go")->AddComponent<Recorder>("b");
    // Awake and OnEnable run inside AddComponent, before any frame. Start waits for the first
    // frame.
    ASSERT_EQ(Journal::lines(), (std::vector<std::string>{"b:Awake", "b:OnEnable"}));
    Journal::Clear();

    Frame(0.02f); // exactly one fixed step
    // Start comes before even the first FixedUpdate, and in a phase that has both, the behaviour's
    // callback comes before the hooks.
    const std::vector<std::string> expected = {
        "b:Start",          "b:FixedUpdate",         "hook:FixedUpdate",
        "hook:PhysicsStep", "hook:PhysicsCallbacks", "b:Update",
        "hook:Update",      "hook:UpdateRoutines",   "hook:UpdateTasks",
        "b:LateUpdate",     "hook:LateUpdate",       "hook:LateTweens",
        "hook:CameraBrain", "hook:LastTasks",        "hook:Render",
        "hook:EndOfFrame"};
    EXPECT_EQ(Journal::lines(), expected);

    Journal::Clear();
    Frame(0.02f);
    EXPECT_EQ(Journal::Count("b:Start"), 0) << "Start runs once";
    EXPECT_EQ(Journal::Count("b:Update"), 1);
}

TEST_F(FrameLoopTest, EveryFixedStepRunsItsThreePhasesTogether) {
    JournalHook(Phase::FixedUpdate, "F");
    JournalHook(Phase::PhysicsStep, "P");
    JournalHook(Phase::PhysicsCallbacks, "C");
    JournalHook(Phase::Update, "U");
    Frame(0.065f); // three steps, then the Update phase
    // 0.065 s holds three steps of 0.02 s with 0.005 s left over. Physics and its callbacks follow
    // each FixedUpdate instead of being batched after all three.
    EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"hook:F", "hook:P", "hook:C", "hook:F", "hook:P",
                                                          "hook:C", "hook:F", "hook:P", "hook:C", "hook:U"}));
}

TEST_F(FrameLoopTest, HooksOfOnePhaseRunByOrderThenByAddition) {
    Hook(
        Phase::Update, [] { Journal::Add("late-10"); }, 10);
    Hook(
        Phase::Update, [] { Journal::Add("first-0"); }, 0);
    Hook(
        Phase::Update, [] { Journal::Add("early--5"); }, -5);
    Hook(
        Phase::Update, [] { Journal::Add("second-0"); }, 0);
    Frame();
    // Lower order values run first, negative ones included. The two hooks with order 0 keep the
    // order in which they were added.
    EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"early--5", "first-0", "second-0", "late-10"}));
}

TEST_F(FrameLoopTest, HookAddedDuringAFrameRunsFromTheNextFrame) {
    bool added = false;
    Hook(Phase::Update, [&] {
        if (added) return;
        added = true;
        // LateUpdate is still ahead in the current frame, so the count of 0 below shows that a new
        // hook is held back even for a phase not yet reached.
        Hook(Phase::LateUpdate, [] { Journal::Add("new"); });
    });
    Frame();
    EXPECT_EQ(Journal::Count("new"), 0);
    Frame();
    EXPECT_EQ(Journal::Count("new"), 1);
}

TEST_F(FrameLoopTest, RemovedHookIsNotCalledAgainEvenLaterInTheSameFrame) {
    // The owner of the late hook goes away during Update and removes its hook on the way.
    const auto late = PlayerLoop::AddHook(Phase::LateUpdate, [] { Journal::Add("late"); });
    Hook(Phase::Update, [late] { PlayerLoop::RemoveHook(late); });
    Frame();
    EXPECT_EQ(Journal::Count("late"), 0);
}

TEST_F(FrameLoopTest, HookCanRemoveItselfAndLaterHooksStillRun) {
    engine::PlayerLoop::HookId self = 0;
    // `self` is captured by reference because the id is known only once AddHook returns; a copy
    // would still hold 0.
    self = PlayerLoop::AddHook(Phase::Update, [&self] {
        Journal::Add("once");
        PlayerLoop::RemoveHook(self);
    });
    JournalHook(Phase::Update, "after");
    Frames(3);
    EXPECT_EQ(Journal::Count("once"), 1);
    // Three calls in three frames: removing the first hook while its phase is running must not
    // make the loop skip the one after it.
    EXPECT_EQ(Journal::Count("hook:after"), 3);
}

TEST_F(FrameLoopTest, HookAddedAndRemovedInTheSameFrameNeverRuns) {
    Hook(Phase::Update, [] {
        const auto id = PlayerLoop::AddHook(Phase::LateUpdate, [] { Journal::Add("never"); });
        PlayerLoop::RemoveHook(id);
    });
    // One frame would prove little, since a new hook does not run in the frame that adds it. The
    // second frame shows that the removal held.
    Frames(2);
    EXPECT_EQ(Journal::Count("never"), 0);
}

TEST_F(FrameLoopTest, CurrentPhaseTellsWhereCodeIsCalledFrom) {
    std::vector<Phase> seen;
    Hook(Phase::PhysicsStep, [&] { seen.push_back(PlayerLoop::CurrentPhase()); });
    Hook(Phase::LastTasks, [&] { seen.push_back(PlayerLoop::CurrentPhase()); });
    EXPECT_FALSE(PlayerLoop::InFrame());
    // A full fixed step is needed here, or the PhysicsStep hook would not run at all.
    Frame(0.02f);
    EXPECT_EQ(seen, (std::vector<Phase>{Phase::PhysicsStep, Phase::LastTasks}));
    // Outside a frame, Phase::Count stands for "no phase".
    EXPECT_EQ(PlayerLoop::CurrentPhase(), Phase::Count);
    EXPECT_FALSE(PlayerLoop::InFrame());
}

// Total fixed steps over a run = floor(scaled time / 0.02), whatever the frame length.
struct FixedStepCase {
    const char* name;
    float timeScale;
    float frameSeconds;
    int frames;
    int expectedSteps;
};

// FrameLoopTest brings the clean runtime and the hook helpers, WithParamInterface the case to run.
class FixedStepCount : public FrameLoopTest, public ::testing::WithParamInterface<FixedStepCase> {};

TEST_P(FixedStepCount, MatchesScaledTimeOverFixedDeltaTime) {
    const FixedStepCase& c = GetParam();
    int steps = 0;
    Hook(Phase::PhysicsStep, [&] { ++steps; });
    // Set before the first frame, so one scale applies to the whole run and the expected total is
    // a single division.
    Time::SetTimeScale(c.timeScale);
    for (int i = 0; i < c.frames; ++i) {
        Frame(c.frameSeconds);
        // The fixed clock never runs ahead of the scaled clock, nor a whole step behind it.
        const double scaledSteps = Time::timeAsDouble() / Time::fixedDeltaTime();
        // The small slack absorbs rounding when the scaled time lands right on a step boundary.
        ASSERT_LE(steps, scaledSteps + 1e-3) << "frame " << i;
        ASSERT_GT(steps, scaledSteps - 1.0) << "frame " << i;
    }
    EXPECT_EQ(steps, c.expectedSteps);
}

// Example: 180 frames of 1/60 s are 3 s, which at scale 0.2 make 0.6 s of scaled time and 0.6 /
// 0.02 = 30 steps. At scale 1 the same run gives 150, and at scale 0 none.
INSTANTIATE_TEST_SUITE_P(TimeScales, FixedStepCount,
                         ::testing::Values(FixedStepCase{"scale1_60fps_3s", 1.0f, 1.0f / 60.0f, 180, 150},
                                           FixedStepCase{"scale1_20fps_3s", 1.0f, 0.05f, 60, 150},
                                           FixedStepCase{"scale1_144fps_2s", 1.0f, 1.0f / 144.0f, 288, 100},
                                           FixedStepCase{"scale02_60fps_3s", 0.2f, 1.0f / 60.0f, 180, 30},
                                           FixedStepCase{"scale02_20fps_3s", 0.2f, 0.05f, 60, 30},
                                           FixedStepCase{"scale0_60fps_3s", 0.0f, 1.0f / 60.0f, 180, 0},
                                           FixedStepCase{"scale0_20fps_3s", 0.0f, 0.05f, 60, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameLoopTest, FixedStepsPerFrameAtTimeScaleOne) {
    // 0.05 s frames hold 2.5 steps: the accumulator alternates 2 and 3.
    std::vector<int> perFrame;
    int steps = 0;
    Hook(Phase::FixedUpdate, [&] { ++steps; });
    for (int i = 0; i < 4; ++i) {
        steps = 0;
        Frame(0.05f);
        perFrame.push_back(steps);
    }
    // The first 0.05 s gives 2 steps and leaves 0.01 s; the next frame then has 0.06 s, which
    // gives 3 and leaves nothing, and the pattern repeats.
    EXPECT_EQ(perFrame, (std::vector<int>{2, 3, 2, 3}));
}

TEST_F(FrameLoopTest, FixedUpdateSeesTheFixedStepAsDeltaTime) {
    std::vector<float> deltas, unscaledDeltas;
    std::vector<bool> inStep;
    // One lambda serves both hooks, so each vector holds the fixed steps first and the Update
    // reading last.
    auto record = [&] {
        deltas.push_back(Time::deltaTime());
        unscaledDeltas.push_back(Time::unscaledDeltaTime());
        inStep.push_back(Time::inFixedTimeStep());
    };
    Hook(Phase::FixedUpdate, record);
    Hook(Phase::Update, record);
    Time::SetTimeScale(0.5f);
    // 0.08 s at half speed is 0.04 s of scaled time: two fixed steps, then one Update that sees
    // the whole 0.04 s.
    Frame(0.08f);
    EXPECT_EQ(deltas, (std::vector<float>{0.02f, 0.02f, 0.04f}));
    // A fixed step of 0.02 s scaled time stands for 0.04 s of real time at half speed.
    EXPECT_EQ(unscaledDeltas, (std::vector<float>{0.04f, 0.04f, 0.08f}));
    EXPECT_EQ(inStep, (std::vector<bool>{true, true, false}));
}

struct ClampCase {
    const char* name;
    float timeScale;
    float frameSeconds;
    float expectedDelta;
    int expectedSteps;
};

class LongFrame : public FrameLoopTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(LongFrame, IsClampedToMaximumDeltaTime) {
    const ClampCase& c = GetParam();
    int steps = 0;
    Hook(Phase::PhysicsStep, [&] { ++steps; });
    Time::SetTimeScale(c.timeScale);
    // A single frame on a fresh clock, so the delta, the step count and the real time all describe
    // this one frame.
    Frame(c.frameSeconds);
    EXPECT_NEAR(Time::deltaTime(), c.expectedDelta, 1e-6);
    // The unscaled delta is clamped as well, whatever the time scale is.
    EXPECT_NEAR(Time::unscaledDeltaTime(), std::min(c.frameSeconds, 1.0f / 3.0f), 1e-6);
    EXPECT_EQ(steps, c.expectedSteps);
    // The real clock is not clamped: it is what real-time waits measure against.
    EXPECT_NEAR(Time::realtimeSinceStartup(), c.frameSeconds, 1e-6);
}

// 1/3 s holds 16 whole steps of 0.02 s, and 0.3 s stays under the limit with 15. The slow-motion
// case fixes the order of work: 1 s is clamped to 1/3 s and then scaled by 0.2 to 1/15 s, which
// gives 3 steps. Scaling first would give 0.2 s, below the limit, and 10 steps.
INSTANTIATE_TEST_SUITE_P(MaximumDeltaTime, LongFrame,
                         ::testing::Values(ClampCase{"oneSecond", 1.0f, 1.0f, 1.0f / 3.0f, 16},
                                           ClampCase{"fiveSeconds", 1.0f, 5.0f, 1.0f / 3.0f, 16},
                                           ClampCase{"justUnder", 1.0f, 0.3f, 0.3f, 15},
                                           ClampCase{"oneSecondSlowMotion", 0.2f, 1.0f, 1.0f / 15.0f, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameLoopTest, TimeScaleZeroFreezesScaledTimeOnly) {
    Frames(10, 0.1f);
    const double before = Time::timeAsDouble();
    Time::SetTimeScale(0.0f);
    Frames(10, 0.1f);
    // Exact equality is intended: frozen frames must not add even a rounding error.
    EXPECT_EQ(Time::timeAsDouble(), before);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1f, 1e-6);
    // Ten running frames and ten frozen ones of 0.1 s each: unscaled and real time count all
    // twenty.
    EXPECT_NEAR(Time::unscaledTime(), 2.0f, 1e-4);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0f, 1e-4);
    EXPECT_EQ(Time::frameCount(), 20);
    // Reads zero when frozen, where dividing the fixed step by the time scale would give infinity.
    EXPECT_EQ(Time::fixedUnscaledDeltaTime(), 0.0f);
}

TEST_F(FrameLoopTest, NegativeTimeScaleIsFrozen) {
    Time::SetTimeScale(-1.0f);
    // The negative value is already replaced when it is set, so reading the scale back gives 0 and
    // not -1.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Frame();
    EXPECT_EQ(Time::timeAsDouble(), 0.0);
}

TEST_F(FrameLoopTest, BrokenFrameTimesCountAsNoTime) {
    int steps = 0;
    Hook(Phase::PhysicsStep, [&] { ++steps; });
    // Infinity is treated like the other two, as no time at all, and not as a very long frame to
    // be clamped to 1/3 s.
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        Frame(bad);
    // The frames themselves still count; only their time is dropped.
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_EQ(Time::timeAsDouble(), 0.0);
    EXPECT_EQ(Time::realtimeAsDouble(), 0.0);
    EXPECT_EQ(steps, 0);
    // The clock still works afterwards.
    Frame(0.5f);
    // A NaN added to a running total would stay there for good, so a sensible reading now shows
    // that none got in. The 0.5 s frame is clamped to 1/3 s, hence 16 steps.
    EXPECT_NEAR(Time::timeAsDouble(), 1.0 / 3.0, 1e-6);
    EXPECT_EQ(steps, 16);
}

TEST_F(FrameLoopTest, ResetPutsTheClockBack) {
    Time::SetTimeScale(0.5f);
    Frames(5, 0.1f);
    // Called in mid-test, after scale and clocks have moved away from their starting values, so
    // that each check below has something to undo.
    engine::Runtime::Reset();
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::timeAsDouble(), 0.0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::realtimeAsDouble(), 0.0);
}

// Which callback throws; the others of the same frame still run and the loop goes on.
class ThrowingCallback : public FrameLoopTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ThrowingCallback, IsLoggedAndStopsNothingElse) {
    const std::string thrower = GetParam();
    auto* a = Make("a")->AddComponent<Recorder>("a");
    // The recorder journals the callback before calling this, so the "a:" counts below include the
    // calls that throw.
    a->act = [thrower](const std::string& cb) {
        if (cb == thrower) throw std::runtime_error("boom in " + cb);
    };
    Make("b")->AddComponent<Recorder>("b");
    Journal::Clear();
    // Two frames of exactly one fixed step each, so FixedUpdate, Update and LateUpdate are all due
    // twice.
    Frame(0.02f);
    Frame(0.02f);
    // Start is not tried again after it throws, so it logs one error. The other callbacks throw
    // once in each of the two frames.
    ASSERT_EQ(errors_.size(), thrower == "Start" ? 1u : 2u);
    EXPECT_EQ(errors_[0], "boom in " + thrower);
    for (const char* cb : {"FixedUpdate", "Update", "LateUpdate"}) {
        EXPECT_EQ(Journal::Count(std::string("b:") + cb), 2) << cb;
        EXPECT_EQ(Journal::Count(std::string("a:") + cb), 2) << "a keeps receiving " << cb;
    }
    EXPECT_EQ(Time::frameCount(), 2);
    // The exception must not leave the loop believing that it is still inside a frame.
    EXPECT_FALSE(PlayerLoop::InFrame());
}

INSTANTIATE_TEST_SUITE_P(Callbacks, ThrowingCallback,
                         ::testing::Values("Start", "FixedUpdate", "Update", "LateUpdate"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(FrameLoopTest, ThrowingHookIsLoggedAndLaterHooksRun) {
    Hook(Phase::Update, [] { throw std::runtime_error("hook failed"); });
    JournalHook(Phase::Update, "after");
    JournalHook(Phase::EndOfFrame, "end");
    Frame();
    EXPECT_EQ(errors_, (std::vector<std::string>{"hook failed"}));
    // "after" shares the phase of the throwing hook and "end" belongs to a later one, so both the
    // rest of the phase and the rest of the frame are covered.
    EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"hook:after", "hook:end"}));
}

} // namespace
} // namespace enginetest
