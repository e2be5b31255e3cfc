/*
 * Checks when routines step, what they can wait for and what ends them. Starting a routine runs it
 * to its first yield inside the call, and the runner then resumes it from the frame loop, at most
 * once per frame in these tests. The bodies report through pointers or the Journal which frame
 * each step ran in, and the tests compare those numbers with the frames they drove. A Ref to a
 * routine reads null once the runner has released it, and this is how the tests see that a routine
 * is gone and not merely stopped.
 */
#include "EngineTestSupport.h"

#include "platform/engine/Coroutine.h"
#include "platform/engine/Transform.h"

#include <stdexcept>

namespace enginetest {
namespace {

using engine::Coroutine;
using engine::IEnumerator;
using engine::Ref;
using engine::Time;
using engine::YieldValue;
using Frames_ = std::vector<std::int64_t>;

// Routine bodies take everything by value or by pointer: a routine outlives the statement that
// starts it.

// Notes the frame of every step, yielding null `yields` times.
IEnumerator CountFrames(Frames_* steps, int yields) {
    for (int i = 0; i < yields; ++i) {
        steps->push_back(Time::frameCount());
        co_yield nullptr;
    }
    // The step after the last yield is noted as well, so n yields give n + 1 entries: started in
    // frame 1 with two yields, the list is 1, 2, 3.
    steps->push_back(Time::frameCount());
}

// The target keeps the caller's -1 until the wait is over, so -1 means still waiting. It must stay
// alive as long as the routine does.
IEnumerator WaitThenMark(float seconds, bool realtime, std::int64_t* resumedAt) {
    if (realtime) {
        co_yield engine::WaitForSecondsRealtime{seconds};
    } else {
        co_yield engine::WaitForSeconds{seconds};
    }
    *resumedAt = Time::frameCount();
}

// With zero yields, both lines carry the same frame number and the routine ends within its first
// step.
IEnumerator Child(std::string name, int yields) {
    Journal::Add(name + ":begin@" + std::to_string(Time::frameCount()));
    for (int i = 0; i < yields; ++i)
        co_yield nullptr;
    Journal::Add(name + ":end@" + std::to_string(Time::frameCount()));
}

// Yielding another routine's body nests it: the child runs as part of this routine, which goes on
// when the child ends.
IEnumerator Parent(int childYields) {
    Journal::Add("parent:begin@" + std::to_string(Time::frameCount()));
    co_yield Child("child", childYields);
    Journal::Add("parent:after@" + std::to_string(Time::frameCount()));
}

IEnumerator Grandparent() {
    co_yield Parent(1);
    Journal::Add("grandparent:after@" + std::to_string(Time::frameCount()));
}

// With 0 the exception is thrown during the start call itself, otherwise in a later frame under
// the runner.
IEnumerator Throwing(int yieldsFirst) {
    for (int i = 0; i < yieldsFirst; ++i)
        co_yield nullptr;
    throw std::runtime_error("routine failed");
}

IEnumerator ParentOfThrowing() {
    co_yield Throwing(1);
    Journal::Add("parent:after");
}

// Counts before it yields, so the counter is 1 right after the start and grows by one per frame
// while the routine lives.
IEnumerator Forever(int* steps) {
    for (;;) {
        ++*steps;
        co_yield nullptr;
    }
}

// A host that writes nothing to the journal.
class Host : public engine::Behaviour {};

class CoroutineTest : public EngineTest {
protected:
    engine::Behaviour* NewHost(const std::string& name = "host") { return Make(name)->AddComponent<Host>(); }
};

TEST_F(CoroutineTest, RunsToTheFirstYieldAtOnceAndYieldNullResumesNextFrame) {
    engine::Behaviour* host = NewHost();
    Frames_ steps;
    // Moves on to frame 1, so the first entry cannot be mistaken for a frame counter that is still
    // 0.
    Frame();
    Ref<Coroutine> c(host->StartCoroutine(CountFrames(&steps, 2)));
    EXPECT_EQ(steps, (Frames_{1}));
    Frame();
    EXPECT_EQ(steps, (Frames_{1, 2}));
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->isRunning());
    Frame();
    EXPECT_EQ(steps, (Frames_{1, 2, 3}));
    EXPECT_FALSE(c) << "the runner lets an ended routine go in the pass it ends";
    Frames(3);
    EXPECT_EQ(steps.size(), 3u);
}

// Wherever in the frame a routine starts, its first `yield null` waits for the next frame.
class StartedDuring : public CoroutineTest,
                      public ::testing::WithParamInterface<engine::PlayerLoop::Phase> {};

TEST_P(StartedDuring, YieldNullStillWaitsForTheNextFrame) {
    engine::Behaviour* host = NewHost();
    Frames_ steps;
    bool started = false;
    Hook(
        GetParam(),
        [&] {
            // The hook is called again in later frames, and without the flag each call would start
            // one more routine writing to the same list.
            if (started) return;
            started = true;
            host->StartCoroutine(CountFrames(&steps, 2));
        },
        100); // after the routine runner
    // The frame has to be long enough to contain a fixed step, or the FixedUpdate case would not
    // have started its routine by the end of frame 1.
    Frame(0.02f);
    EXPECT_EQ(steps, (Frames_{1}));
    Frame(0.02f);
    EXPECT_EQ(steps, (Frames_{1, 2}));
    Frame(0.02f);
    EXPECT_EQ(steps, (Frames_{1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(Phases, StartedDuring,
                         ::testing::Values(engine::PlayerLoop::Phase::FixedUpdate,
                                           engine::PlayerLoop::Phase::Update,
                                           engine::PlayerLoop::Phase::UpdateRoutines,
                                           engine::PlayerLoop::Phase::LateUpdate));

// The inner routine starts while the runner is in the middle of its pass. If that pass also
// stepped it, frame 1 would appear twice in the list.
TEST_F(CoroutineTest, RoutineStartedByAnotherRoutineWaitsForTheNextFrame) {
    engine::Behaviour* host = NewHost();
    Frames_ inner;
    struct Starter {
        static IEnumerator Run(engine::Behaviour* h, Frames_* out) {
            co_yield nullptr;
            h->StartCoroutine(CountFrames(out, 1));
        }
    };
    host->StartCoroutine(Starter::Run(host, &inner));
    Frame();
    EXPECT_EQ(inner, (Frames_{1}));
    Frame();
    EXPECT_EQ(inner, (Frames_{1, 2}));
}

// For scaled time the expected frame is seconds / timeScale * 60, so one second at scale 0.2 takes
// 300 frames. Real time leaves the scale out: half a second is 30 frames even when the game is
// frozen.
struct WaitCase {
    const char* name;
    float timeScale;
    bool realtime;
    float seconds;
    std::int64_t expectedFrame; // at 60 frames per second; -1: never within 10 s
};

class WaitForSecondsTest : public CoroutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitForSecondsTest, ResumesAfterScaledOrRealTime) {
    const WaitCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    std::int64_t resumedAt = -1;
    NewHost()->StartCoroutine(WaitThenMark(c.seconds, c.realtime, &resumedAt));
    // The limit of 600 frames is 10 s, twice the longest expected wait, and it ends the loop for
    // the frozen case.
    for (int i = 0; i < 600 && resumedAt < 0; ++i)
        Frame();
    if (c.expectedFrame < 0) {
        EXPECT_EQ(resumedAt, -1);
    } else {
        // Sums of float frame times land on either side of the exact boundary.
        EXPECT_NEAR(static_cast<double>(resumedAt), static_cast<double>(c.expectedFrame), 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Clocks, WaitForSecondsTest,
                         ::testing::Values(WaitCase{"scaledAtOne", 1.0f, false, 1.0f, 60},
                                           WaitCase{"scaledInSlowMotion", 0.2f, false, 1.0f, 300},
                                           WaitCase{"scaledFrozen", 0.0f, false, 1.0f, -1},
                                           WaitCase{"realtimeAtOne", 1.0f, true, 1.0f, 60},
                                           WaitCase{"realtimeInSlowMotion", 0.2f, true, 1.0f, 60},
                                           WaitCase{"realtimeFrozen", 0.0f, true, 0.5f, 30},
                                           WaitCase{"zeroSecondsIsNextFrame", 1.0f, false, 0.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// After two long frames, 2 s of real time have passed but only 2/3 s of game time. Four frames
// give 1.33 s, still under 1.5, and the fifth gives 1.67, so the scaled wait ends in frame 5.
TEST_F(CoroutineTest, WaitForSecondsRealtimeIgnoresTheFrameClamp) {
    std::int64_t scaled = -1, real = -1;
    engine::Behaviour* host = NewHost();
    host->StartCoroutine(WaitThenMark(1.5f, false, &scaled));
    host->StartCoroutine(WaitThenMark(1.5f, true, &real));
    Frames(2, 1.0f); // each long frame counts 1/3 s of game time but 1 s of real time
    EXPECT_EQ(real, 2);
    EXPECT_EQ(scaled, -1);
    Frames(3, 1.0f);
    EXPECT_EQ(scaled, 5);
}

TEST_F(CoroutineTest, WaitUntilChecksOncePerFrameAndResumesTheFrameItHolds) {
    bool ready = false;
    int checks = 0;
    std::int64_t resumedAt = -1;
    struct Body {
        static IEnumerator Run(bool* flag, int* count, std::int64_t* at) {
            // The lambda copies the pointers, so it does not depend on the names in the routine's
            // parameter list while it is stored as a condition.
            co_yield engine::WaitUntil{[flag, count] {
                ++*count;
                return *flag;
            }};
            *at = Time::frameCount();
        }
    };
    NewHost()->StartCoroutine(Body::Run(&ready, &checks, &resumedAt));
    Frames(3);
    // Three frames make three checks, so the condition is not evaluated during the start call.
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(resumedAt, -1);
    Hook(engine::PlayerLoop::Phase::Update, [&] {
        if (Time::frameCount() == 5) ready = true;
    });
    Frames(3);
    EXPECT_EQ(resumedAt, 5) << "the condition is checked after the Update phase";
    // Frame 6 adds no check, because the wait was over in frame 5.
    EXPECT_EQ(checks, 5);
}

TEST_F(CoroutineTest, WaitWhileResumesWhenTheConditionDrops) {
    bool busy = true;
    std::int64_t resumedAt = -1;
    struct Body {
        static IEnumerator Run(bool* b, std::int64_t* at) {
            co_yield engine::WaitWhile{[b] { return *b; }};
            *at = Time::frameCount();
        }
    };
    NewHost()->StartCoroutine(Body::Run(&busy, &resumedAt));
    Frames(2);
    // Changed between frames 2 and 3, so frame 3 is the first one that can notice it.
    busy = false;
    Frame();
    EXPECT_EQ(resumedAt, 3);
}

TEST_F(CoroutineTest, NestedRoutineRunsAtOnceAndTheParentContinuesWhenItEnds) {
    // Both begin lines appear before any frame is run: the child takes its first step inside the
    // start call. Its two yields end in frame 2, and the parent goes on in that same frame.
    Ref<Coroutine> c(NewHost()->StartCoroutine(Parent(2)));
    EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"parent:begin@0", "child:begin@0"}));
    Frames(2);
    EXPECT_EQ(Journal::lines(),
              (std::vector<std::string>{"parent:begin@0", "child:begin@0", "child:end@2", "parent:after@2"}));
    EXPECT_FALSE(c);
}

TEST_F(CoroutineTest, NestingGoesSeveralLevelsDeepAndAChildWithoutYieldsReturnsAtOnce) {
    NewHost()->StartCoroutine(Grandparent());
    // The end of the innermost routine passes up through both levels within frame 1, with no extra
    // frame per level.
    Frame();
    EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"parent:begin@0", "child:begin@0", "child:end@1",
                                                          "parent:after@1", "grandparent:after@1"}));
    Journal::Clear();
    // Without a yield in the child the whole chain finishes inside the start call, so all four
    // lines carry frame 1 and no further frame is needed.
    NewHost("h2")->StartCoroutine(Parent(0));
    EXPECT_EQ(Journal::lines(),
              (std::vector<std::string>{"parent:begin@1", "child:begin@1", "child:end@1", "parent:after@1"}));
}

// A routine waiting on another one continues in the frame that one ends, whichever started first.
class WaitOnRoutine : public CoroutineTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WaitOnRoutine, ContinuesInTheFrameTheOtherEnds) {
    const bool otherStartedFirst = GetParam();
    engine::Behaviour* host = NewHost();
    Frames_ otherSteps;
    std::int64_t resumedAt = -1;
    struct Waiter {
        // Waits on a routine that was started separately, by its handle. The other starter below
        // starts it from within the waiting routine, so the waiter is the older of the two.
        static IEnumerator Run(Coroutine* other, std::int64_t* at) {
            co_yield other;
            *at = Time::frameCount();
        }
        static IEnumerator StartAndWait(engine::Behaviour* h, Frames_* steps, std::int64_t* at) {
            co_yield h->StartCoroutine(CountFrames(steps, 3));
            *at = Time::frameCount();
        }
    };
    if (otherStartedFirst) {
        Coroutine* other = host->StartCoroutine(CountFrames(&otherSteps, 3));
        host->StartCoroutine(Waiter::Run(other, &resumedAt));
    } else {
        host->StartCoroutine(Waiter::StartAndWait(host, &otherSteps, &resumedAt));
    }
    // Three yields from frame 0 end the other routine in frame 3, so after two frames the waiter
    // must still be held.
    Frames(2);
    EXPECT_EQ(resumedAt, -1);
    Frame();
    EXPECT_EQ(otherSteps.back(), 3);
    EXPECT_EQ(resumedAt, 3);
}

INSTANTIATE_TEST_SUITE_P(Orders, WaitOnRoutine, ::testing::Bool());

TEST_F(CoroutineTest, WaitingOnARoutineThatEndsAfterItInTheSamePassResumesNextFrame) {
    // The waiter steps first in frame 1 and starts waiting; the other ends later in that pass
    // and is let go at once. The waiter must not touch the released routine.
    engine::Behaviour* host = NewHost();
    std::int64_t resumedAt = -1;
    Frames_ otherSteps;
    struct Waiter {
        // Takes the address of the Ref because other is assigned after this routine has started.
        // The first yield delays the read until frame 1, when the handle is there.
        static IEnumerator Run(Ref<Coroutine>* other, std::int64_t* at) {
            co_yield nullptr;
            co_yield other->get();
            *at = Time::frameCount();
        }
    };
    Ref<Coroutine> other;
    host->StartCoroutine(Waiter::Run(&other, &resumedAt));
    other = host->StartCoroutine(CountFrames(&otherSteps, 1));
    Frame();
    EXPECT_FALSE(other);
    EXPECT_EQ(resumedAt, -1);
    Frame();
    EXPECT_EQ(resumedAt, 2);
}

TEST_F(CoroutineTest, WaitingOnAStoppedRoutineContinues) {
    engine::Behaviour* host = NewHost();
    int steps = 0;
    std::int64_t resumedAt = -1;
    struct Waiter {
        static IEnumerator Run(Coroutine* other, std::int64_t* at) {
            co_yield other;
            *at = Time::frameCount();
        }
    };
    Coroutine* forever = host->StartCoroutine(Forever(&steps));
    host->StartCoroutine(Waiter::Run(forever, &resumedAt));
    Frames(2);
    // A stop counts as an end for whoever waits. The waiter resumes in frame 3 and does not hang
    // on a routine that will not finish.
    host->StopCoroutine(forever);
    Frame();
    EXPECT_EQ(resumedAt, 3);
}

// Follows one routine through its waits: a frame at the start, seconds from frame 1, the condition
// from frame 4, and the child from frame 5 until both end in frame 6.
TEST_F(CoroutineTest, CurrentValueTellsWhatTheRoutineWaitsFor) {
    struct Body {
        static IEnumerator Run() {
            co_yield nullptr;
            co_yield engine::WaitForSeconds{0.05f};
            co_yield engine::WaitUntil{[] { return true; }};
            co_yield Child("c", 1);
        }
    };
    Ref<Coroutine> c(NewHost()->StartCoroutine(Body::Run()));
    EXPECT_TRUE(c->current().isNull()) << "waiting a frame";
    Frame();
    EXPECT_FALSE(c->current().isNull()) << "waiting seconds";
    ASSERT_TRUE(c);
    EXPECT_EQ(c->current().kind, YieldValue::Kind::Seconds);
    // 0.05 s is three frames at 60 per second. The condition would already hold in frame 4, but it
    // is first checked in the next frame, so the routine can still be seen waiting on it.
    Frames(3);
    EXPECT_EQ(c->current().kind, YieldValue::Kind::Until);
    Frame();
    EXPECT_EQ(c->current().kind, YieldValue::Kind::Nested) << "the started routine's value, not the child's";
    Frame();
    EXPECT_FALSE(c);
}

TEST_F(CoroutineTest, StopCoroutineEndsItAndItsRefReadsNullOnceLetGo) {
    engine::Behaviour* host = NewHost();
    int steps = 0;
    Ref<Coroutine> c(host->StartCoroutine(Forever(&steps)));
    Frames(2);
    // One step at the start and one in each of the two frames.
    EXPECT_EQ(steps, 3);
    host->StopCoroutine(c.get());
    // The handle is still readable directly after the stop and reports that it no longer runs. The
    // release comes with a later frame.
    EXPECT_FALSE(c->isRunning());
    Frames(2);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(c);
    EXPECT_EQ(Coroutine::runningCount(), 0);
}

TEST_F(CoroutineTest, OnlyTheHostStopsItsRoutine) {
    engine::Behaviour* host = NewHost();
    engine::Behaviour* stranger = NewHost("stranger");
    int steps = 0;
    Coroutine* c = host->StartCoroutine(Forever(&steps));
    // Both calls from a different behaviour leave the routine alone, so it makes its second step
    // in the next frame.
    stranger->StopCoroutine(c);
    stranger->StopAllCoroutines();
    Frame();
    EXPECT_EQ(steps, 2);
    host->StopAllCoroutines();
    Frame();
    EXPECT_EQ(steps, 2);
}

// Stopping from inside must not destroy the body while it is executing: it runs on to its yield
// and is not resumed after that.
TEST_F(CoroutineTest, RoutineCanStopItself) {
    struct Body {
        static IEnumerator Run(engine::Behaviour* host, Ref<Coroutine>* self, int* steps) {
            for (;;) {
                ++*steps;
                // The stop waits for the second step because self is filled in only when the start
                // call returns, after the first step has already run.
                if (*steps == 2) host->StopCoroutine(self->get());
                co_yield nullptr;
            }
        }
    };
    engine::Behaviour* host = NewHost();
    Ref<Coroutine> self;
    int steps = 0;
    self = host->StartCoroutine(Body::Run(host, &self, &steps));
    Frames(4);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(self);
}

// What ends the host, and how many steps the routine made: one at start, plus one in the frame
// of a deferred destroy (the host lives to the end of that frame).
struct HostEndCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and reach the
    // parent through the host.
    void (*end)(engine::Behaviour* host);
    int steps;
};

class HostEnd : public CoroutineTest, public ::testing::WithParamInterface<HostEndCase> {};

TEST_P(HostEnd, EndsItsRoutinesForGood) {
    engine::GameObject* root = Make("root");
    // The host sits below root so that the cases acting on the parent have something to destroy or
    // deactivate.
    engine::Behaviour* host = Make("host", root->transform())->AddComponent<Host>();
    int steps = 0;
    Ref<Coroutine> c(host->StartCoroutine(Forever(&steps)));
    GetParam().end(host);
    Frames(3);
    EXPECT_EQ(steps, GetParam().steps);
    EXPECT_FALSE(c);
}

// Needs a host placed under another object, as the test above builds it.
engine::GameObject* ParentOf(engine::Behaviour* h) { return h->transform()->parent()->gameObject(); }

INSTANTIATE_TEST_SUITE_P(
    Ends, HostEnd,
    ::testing::Values(
        HostEndCase{"destroyGameObject",
                    [](engine::Behaviour* h) { engine::Object::Destroy(h->gameObject()); }, 2},
        HostEndCase{"destroyComponent", [](engine::Behaviour* h) { engine::Object::Destroy(h); }, 2},
        HostEndCase{"destroyParent", [](engine::Behaviour* h) { engine::Object::Destroy(ParentOf(h)); }, 2},
        HostEndCase{"deactivateGameObject", [](engine::Behaviour* h) { h->gameObject()->SetActive(false); },
                    1},
        HostEndCase{"deactivateParent", [](engine::Behaviour* h) { ParentOf(h)->SetActive(false); }, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoroutineTest, DeactivatingTheGameObjectStopsRoutinesForGoodButDisablingDoesNot) {
    engine::Behaviour* a = NewHost("a");
    engine::Behaviour* b = NewHost("b");
    int aSteps = 0, bSteps = 0;
    a->StartCoroutine(Forever(&aSteps));
    b->StartCoroutine(Forever(&bSteps));
    // The two ways of switching off differ: deactivating the object ends its routine at one step,
    // while the disabled behaviour reaches three after two frames.
    a->gameObject()->SetActive(false);
    b->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(aSteps, 1);
    EXPECT_EQ(bSteps, 3) << "a disabled behaviour keeps its routines";
    a->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(aSteps, 1) << "reactivation does not restart a stopped routine";
}

TEST_F(CoroutineTest, InactiveObjectCannotStartARoutine) {
    engine::Behaviour* host = NewHost();
    host->gameObject()->SetActive(false);
    Frames_ steps;
    // The refusal comes before the body takes its first step, so the list stays empty as well.
    EXPECT_EQ(host->StartCoroutine(CountFrames(&steps, 1)), nullptr);
    EXPECT_TRUE(steps.empty());
    Frame();
    EXPECT_TRUE(steps.empty());
}

// Three routines share one host. Two fail in frame 1, while the endless one makes one step at the
// start and three in the frames, so it ends at four.
TEST_F(CoroutineTest, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
    engine::Behaviour* host = NewHost();
    int steps = 0;
    host->StartCoroutine(Forever(&steps));
    Ref<Coroutine> failing(host->StartCoroutine(Throwing(1)));
    Ref<Coroutine> failingNested(host->StartCoroutine(ParentOfThrowing()));
    EXPECT_TRUE(errors_.empty());
    Frame();
    // The nested failure is logged once, although it ends both the child and its parent. The two
    // entries come from two separate routines.
    EXPECT_EQ(errors_, (std::vector<std::string>{"routine failed", "routine failed"}));
    EXPECT_FALSE(failing);
    EXPECT_FALSE(failingNested);
    EXPECT_EQ(Journal::Count("parent:after"), 0) << "the parent of a failed routine ends with it";
    Frames(2);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(errors_.size(), 2u);
}

// The exception does not leave the start call. The caller gets a handle that is not null but no
// longer runs, so a null check alone does not tell whether the routine is alive.
TEST_F(CoroutineTest, ExceptionInTheFirstStepIsLoggedAtStart) {
    Ref<Coroutine> c(NewHost()->StartCoroutine(Throwing(0)));
    EXPECT_EQ(errors_, (std::vector<std::string>{"routine failed"}));
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->isRunning());
}

TEST_F(CoroutineTest, HostlessRoutineRunsToItsEnd) {
    Frames_ steps;
    // With no host, nothing but its own end, a stop or a reset finishes the routine. Its first
    // step is in frame 0, as no frame has run yet.
    Ref<Coroutine> c(Coroutine::Start(nullptr, CountFrames(&steps, 2)));
    Frames(3);
    EXPECT_EQ(steps, (Frames_{0, 1, 2}));
    EXPECT_FALSE(c);
}

TEST_F(CoroutineTest, RuntimeResetEndsEveryRoutine) {
    int steps = 0;
    Ref<Coroutine> hosted(NewHost()->StartCoroutine(Forever(&steps)));
    Ref<Coroutine> hostless(Coroutine::Start(nullptr, Forever(&steps)));
    engine::Runtime::Reset();
    EXPECT_FALSE(hosted);
    EXPECT_FALSE(hostless);
    EXPECT_EQ(Coroutine::runningCount(), 0);
    // Frames are run after the reset to show that neither routine is still stepped: the shared
    // counter stays at the two first steps.
    Frames(2);
    EXPECT_EQ(steps, 2);
}

TEST_F(CoroutineTest, EmptyRoutineIsNotStarted) {
    // A default-made IEnumerator has no body to run, so the start returns null as it does for an
    // inactive object.
    EXPECT_EQ(NewHost()->StartCoroutine(IEnumerator{}), nullptr);
}

} // namespace
} // namespace enginetest
