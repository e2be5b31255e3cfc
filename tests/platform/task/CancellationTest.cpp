/*
 * Checks how the frame waits react to a cancelled token. Waits() supplies a table of long waits,
 * each started through CatchCancel, which records that the exception surfaced at the co_await and
 * then lets it end the task. Two tests walk that table, one cancelling in mid-wait and one before
 * the wait begins. The rest cover Yield and NextFrame, forgotten tasks, chains of awaiting tasks,
 * and the flag shared by sources and tokens.
 */
#include "TaskTestSupport.h"

#include "platform/task/CancellationTokenSource.h"
#include "platform/task/DelayAwaiter.h"
#include "platform/task/DelayFrameAwaiter.h"
#include "platform/task/NextFrameAwaiter.h"
#include "platform/task/OperationCanceledException.h"
#include "platform/task/Task.h"
#include "platform/task/WaitUntilAwaiter.h"
#include "platform/task/YieldAwaiter.h"

#include <functional>
#include <string>

namespace task::testing {
namespace {

using Cancellation = TaskTest;

// Takes a callable that makes the wait, not the wait itself, so that creating it and awaiting it
// both happen inside the try block. The callable is passed by value because the coroutine frame
// needs its own copy once the caller's temporary is gone.
template <class Wait>
Task<> CatchCancel(Wait wait, bool* caught) {
    try {
        co_await wait();
    } catch (const OperationCanceledException&) {
        *caught = true;
        // Without the rethrow the task would end successfully and the IsCanceled() checks would
        // fail.
        throw;
    }
}

// Each wait is long enough that only cancellation ends it within a test.
struct Case {
    const char* name;
    std::function<Task<>(CancellationToken, Timing, bool*)> start;
};

std::vector<Case> Waits() {
    return {
        {"Delay",
         [](CancellationToken t, Timing at, bool* c) {
             return CatchCancel([=] { return Delay(60'000, DelayType::DeltaTime, at, t); }, c);
         }},
        {"Delay realtime",
         [](CancellationToken t, Timing at, bool* c) {
             return CatchCancel([=] { return Delay(60'000, DelayType::Realtime, at, t); }, c);
         }},
        {"DelayFrame", [](CancellationToken t, Timing at,
                          bool* c) { return CatchCancel([=] { return DelayFrame(10'000, at, t); }, c); }},
        {"WaitUntil",
         [](CancellationToken t, Timing at, bool* c) {
             return CatchCancel([=] { return WaitUntil([] { return false; }, at, t); }, c);
         }},
    };
}

TEST_F(Cancellation, CancelledWaitThrowsAtTheAwaitByTheNextRunOfItsTiming) {
    for (const Case& c : Waits()) {
        for (Timing at : {Timing::Update, Timing::LastOfFrame}) {
            SCOPED_TRACE(std::string(c.name) + (at == Timing::Update ? " @Update" : " @LastOfFrame"));
            CancellationTokenSource source;
            bool caught = false;
            Task<> t = c.start(source.Token(), at, &caught);
            // Shows the wait is really parked before the cancel: at 0.1 s per frame, 0.2 s of a 60
            // s delay has passed.
            Frames(2);
            EXPECT_FALSE(t.IsCompleted());
            source.Cancel();
            EXPECT_FALSE(caught); // noticed at the timing's run, not inside Cancel()
            Frame();
            EXPECT_TRUE(caught);
            EXPECT_TRUE(t.IsCanceled());
            EXPECT_THROW(t.Result(), OperationCanceledException);
            // Ending the task is not enough; the cancelled wait must also have left the queue of
            // its timing.
            EXPECT_EQ(Scheduler::PendingCount(at), 0u);
        }
    }
    EXPECT_TRUE(unobserved.empty());
}

TEST_F(Cancellation, AlreadyCancelledTokenThrowsWithoutSuspending) {
    for (const Case& c : Waits()) {
        SCOPED_TRACE(c.name);
        CancellationTokenSource source;
        source.Cancel();
        bool caught = false;
        Task<> t = c.start(source.Token(), Timing::Update, &caught);
        // No frame has run yet. A coroutine runs inside the call up to its first suspension, so
        // the flag is already set when start() returns.
        EXPECT_TRUE(caught);
        EXPECT_TRUE(t.IsCanceled());
    }
}

TEST_F(Cancellation, YieldAndNextFrameHonourTheirToken) {
    CancellationTokenSource source;
    source.Cancel();
    // The token is a parameter and not a capture: parameters are copied into the coroutine frame,
    // while captures live in the lambda object, a temporary that dies at the end of this
    // statement.
    Task<> y = [](CancellationToken t) -> Task<> { co_await Yield(Timing::Update, t); }(source.Token());
    Task<> n = [](CancellationToken t) -> Task<> { co_await NextFrame(Timing::Update, t); }(source.Token());
    EXPECT_TRUE(y.IsCanceled());
    EXPECT_TRUE(n.IsCanceled());
}

TEST_F(Cancellation, CancelledForgottenTaskIsNotAnUnobservedError) {
    CancellationTokenSource source;
    [](CancellationToken t) -> Task<> {
        co_await Delay(10'000, DelayType::DeltaTime, Timing::Update, t);
    }(source.Token())
                                   .Forget();
    source.Cancel();
    // The parked Delay notices the cancellation in this frame; with no handle left, the empty
    // handler list below is what shows that it was not treated as an error.
    Frame();
    EXPECT_EQ(Scheduler::PendingCount(Timing::Update), 0u);
    EXPECT_TRUE(unobserved.empty());
}

TEST_F(Cancellation, CancellationPropagatesUpAnAwaitChain) {
    CancellationTokenSource source;
    auto inner = [](CancellationToken t) -> Task<int> {
        co_await Delay(10'000, DelayType::DeltaTime, Timing::Update, t);
        co_return 1;
    };
    auto outer = [](Task<int> awaited) -> Task<int> { co_return co_await awaited + 1; };
    // Neither coroutine catches anything, so the exception thrown at the Delay leaves inner, is
    // rethrown at outer's co_await and cancels outer as well.
    Task<int> t = outer(inner(source.Token()));
    source.Cancel();
    Frame();
    EXPECT_TRUE(t.IsCanceled());
}

TEST_F(Cancellation, TokensAndSources) {
    CancellationToken none;
    EXPECT_FALSE(none.IsCancellationRequested());
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_NO_THROW(none.ThrowIfCancellationRequested());

    CancellationToken token;
    {
        CancellationTokenSource source;
        // Copies share one state, so the cancel made through `shared` below is visible through
        // `source`.
        CancellationTokenSource shared = source;
        token = source.Token();
        EXPECT_TRUE(token.CanBeCanceled());
        shared.Cancel();
        EXPECT_TRUE(source.IsCancellationRequested());
    }
    EXPECT_TRUE(token.IsCancellationRequested()); // the flag outlives its sources
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);
}

} // namespace
} // namespace task::testing
