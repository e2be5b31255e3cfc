/*
 * Checks what the scheduler does with suspended coroutines: how a reset disposes of them, in which
 * order they resume and whether keeping them waiting allocates. HoldAndWait parks a coroutine on a
 * given wait and AwaitAndAdd stacks another on top of a task. Both hold a FrameLocal, so a shared
 * tally tells how many coroutine frames have gone. Waits on a completion source are the
 * counterexample, since a reset leaves them alone.
 */
#include "TaskTestSupport.h"
#include "tests/support/AllocationCounter.h"

#include "platform/task/DelayAwaiter.h"
#include "platform/task/DelayFrameAwaiter.h"
#include "platform/task/NextFrameAwaiter.h"
#include "platform/task/Task.h"
#include "platform/task/TaskCompletionSource.h"
#include "platform/task/WaitUntilAwaiter.h"
#include "platform/task/WhenAll.h"
#include "platform/task/YieldAwaiter.h"

#include <string>
#include <vector>

namespace task::testing {
namespace {

using SchedulerTests = TaskTest;

// Counts the frames it lives in: proves a suspended frame was destroyed, not leaked.
struct FrameLocal {
    explicit FrameLocal(int* destroyed) : destroyed_(destroyed) {}
    // A copy would run the destructor a second time and make one coroutine frame count twice.
    FrameLocal(const FrameLocal&) = delete;
    ~FrameLocal() { ++*destroyed_; }
    int* destroyed_;
};

template <class Wait>
Task<int> HoldAndWait(int* destroyed, Wait wait) {
    // Built before the wait, so it is alive while the coroutine is suspended and its destructor
    // runs if the frame is destroyed there.
    FrameLocal local(destroyed);
    co_await wait();
    co_return 1;
}

Task<int> AwaitAndAdd(Task<int> awaited, int* destroyed) {
    FrameLocal local(destroyed);
    co_return co_await awaited + 1;
}

TEST_F(SchedulerTests, ResetDestroysEveryParkedFrameAndTheFramesAwaitingThem) {
    int destroyed = 0;
    std::vector<Task<int>> waiting;
    waiting.push_back(HoldAndWait(&destroyed, [] { return Delay(60'000); }));
    waiting.push_back(HoldAndWait(&destroyed, [] { return DelayFrame(1000, Timing::LastOfFrame); }));
    waiting.push_back(HoldAndWait(&destroyed, [] { return WaitUntil([] { return false; }); }));
    waiting.push_back(HoldAndWait(&destroyed, [] { return DelayFrame(1000, Timing::FixedUpdate); }));
    Task<int> chained = AwaitAndAdd(
        AwaitAndAdd(HoldAndWait(&destroyed, [] { return Delay(60'000); }), &destroyed), &destroyed);
    Task<std::vector<int>> all = WhenAll(waiting);
    Frames(2);
    ASSERT_EQ(destroyed, 0);
    // These are the Delay, the WaitUntil and the Delay at the bottom of the chain. The two
    // DelayFrame waits are parked on other timings, and the AwaitAndAdd layers wait for a task,
    // not for a timing.
    ASSERT_EQ(Scheduler::PendingCount(Timing::Update), 3u);

    Scheduler::Reset();

    // Four frames from `waiting` plus three from the chain (the parked Delay and two AwaitAndAdd
    // layers) make 7.
    EXPECT_EQ(destroyed, 7);
    for (Timing t : {Timing::FixedUpdate, Timing::Update, Timing::LastOfFrame})
        EXPECT_EQ(Scheduler::PendingCount(t), 0u);
    for (const Task<int>& t : waiting)
        EXPECT_TRUE(t.IsCanceled());
    // The handles outlive the destroyed frames and must report an outcome, so a reset ends the
    // tasks as canceled instead of leaving them pending.
    EXPECT_TRUE(chained.IsCanceled());
    EXPECT_TRUE(all.IsCanceled());
    Frames(2); // nothing left to resume
    EXPECT_TRUE(unobserved.empty());
}

TEST_F(SchedulerTests, RuntimeResetDropsParkedWaits) {
    int destroyed = 0;
    HoldAndWait(&destroyed, [] { return Delay(60'000); }).Forget();
    engine::Runtime::Reset();
    // Scheduler::Reset() is not called here: resetting the runtime must reach the parked waits by
    // itself.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Scheduler::PendingCount(Timing::Update), 0u);
}

TEST_F(SchedulerTests, ResumptionsFollowParkingOrderAcrossFrames) {
    // B parks first but re-parks at every resumption; A parks once, after B's first parking, and
    // waits two frames. From frame 2 on A has waited longest, so it must resume ahead of B.
    std::vector<std::string> order;
    auto delayed = [](std::vector<std::string>* order) -> Task<> {
        co_await DelayFrame(2);
        order->push_back("A@" + std::to_string(engine::Time::frameCount()));
    };
    auto yielding = [](std::vector<std::string>* order) -> Task<> {
        for (int i = 0; i < 3; ++i) {
            co_await Yield();
            order->push_back("B@" + std::to_string(engine::Time::frameCount()));
        }
    };
    Task<> b = yielding(&order);
    Task<> a = delayed(&order);
    Frames(3);
    // Frame 1 resumes B, which parks again behind A. Frame 2 resumes A and then B, and frame 3
    // finds B alone.
    EXPECT_EQ(order, (std::vector<std::string>{"B@1", "A@2", "B@2", "B@3"}));
}

TEST_F(SchedulerTests, WaitingAllocatesNothingPerFrame) {
    // What the loop itself allocates (the engine's business, not ours), with the hooks installed.
    Frames(3, 1.0f / 60.0f);
    std::size_t baseline = 0;
    {
        support::AllocationScope counter;
        Frames(60, 1.0f / 60.0f);
        baseline = counter.count();
    }

    // The shape of the frame-loop benchmark: tasks looping on the frame-driven waits.
    bool stop = false;
    std::vector<Task<>> tasks;
    // i % 5 gives twenty tasks of each of the five kinds.
    for (int i = 0; i < 100; ++i) {
        switch (i % 5) {
        case 0:
            tasks.push_back([](const bool* stop) -> Task<> {
                while (!*stop)
                    co_await Delay(50);
            }(&stop));
            break;
        case 1:
            tasks.push_back([](const bool* stop) -> Task<> {
                // Lives in the coroutine frame, so the predicate may hold a reference to it across
                // suspensions. The wait ends at each third check.
                int frames = 0;
                while (!*stop)
                    co_await WaitUntil([&frames] { return ++frames % 3 == 0; });
            }(&stop));
            break;
        case 2:
            tasks.push_back([](const bool* stop) -> Task<> {
                while (!*stop)
                    co_await NextFrame(Timing::LastOfFrame);
            }(&stop));
            break;
        case 3:
            tasks.push_back([](const bool* stop) -> Task<> {
                while (!*stop)
                    co_await DelayFrame(2);
            }(&stop));
            break;
        default:
            // Passes a token that can never be cancelled, so the overload with a token is measured
            // too.
            tasks.push_back([](const bool* stop, CancellationToken token) -> Task<> {
                while (!*stop)
                    co_await Delay(30, DelayType::Realtime, Timing::Update, token);
            }(&stop, CancellationToken{}));
            break;
        }
    }
    // Lets the tasks settle into their loops first, so that allocations made while starting up
    // fall outside the measured frames.
    Frames(3, 1.0f / 60.0f);

    std::size_t withTasks = 0;
    {
        support::AllocationScope counter;
        Frames(60, 1.0f / 60.0f);
        withTasks = counter.count();
    }
    EXPECT_EQ(withTasks, baseline) << "allocations during 60 frames with 100 waiting tasks";

    // The tasks look at the flag after their current wait ends. Three frames of 1/60 s cover about
    // 50 ms, as long as the longest delay, and the tasks must finish here because they point to
    // this local.
    stop = true;
    Frames(3, 1.0f / 60.0f);
    for (const Task<>& t : tasks)
        EXPECT_TRUE(t.IsCompletedSuccessfully());
}

TEST_F(SchedulerTests, CompletionSourceWaitsAreLeftToTheirSources) {
    int destroyed = 0;
    TaskCompletionSource<int> source;
    Task<int> t = AwaitAndAdd(source.GetTask(), &destroyed);
    Scheduler::Reset();
    // The coroutine is suspended on the source's task and is not parked in the scheduler, so it
    // survives the reset and later returns 1 + 1 = 2.
    EXPECT_EQ(destroyed, 0);
    source.TrySetResult(1);
    EXPECT_EQ(t.Result(), 2);
}

} // namespace
} // namespace task::testing
