/*
 * Checks the life of a task: how far it runs when called, how it ends, and who receives its result
 * or error. Small coroutines return or throw after a chosen number of frames, and the tests step
 * the loop and look at the handle. An error counts as observed once it is read or passed on to an
 * awaiter; otherwise it goes to the handler installed by the fixture, whose captures are compared
 * at the end. The last tests cover shared and dropped handles, move-only results, ready-made tasks
 * and empty handles.
 */
#include "TaskTestSupport.h"

#include "platform/engine/Debug.h"
#include "platform/task/NextFrameAwaiter.h"
#include "platform/task/OperationCanceledException.h"
#include "platform/task/Task.h"
#include "platform/task/TaskCompletionSource.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace task::testing {
namespace {

using TaskBasics = TaskTest;

Task<> MarkAroundNextFrame(int* step) {
    *step = 1;
    co_await NextFrame();
    *step = 2;
}

// With framesToWait at 0 the loop never suspends, so the task is already complete when the call
// returns.
Task<int> ReturnAt(int value, int framesToWait) {
    for (int i = 0; i < framesToWait; ++i)
        co_await NextFrame();
    co_return value;
}

// The message is taken by value because the coroutine frame must own it: a temporary argument is
// gone by the time the task resumes.
Task<int> ThrowAfterFrames(int framesToWait, std::string message) {
    for (int i = 0; i < framesToWait; ++i)
        co_await NextFrame();
    throw std::runtime_error(message);
}

Task<> ThrowVoidAfterFrame(std::string message) {
    co_await NextFrame();
    throw std::runtime_error(message);
}

TEST_F(TaskBasics, RunsSynchronouslyUpToItsFirstSuspension) {
    int step = 0;
    Task<> t = MarkAroundNextFrame(&step);
    EXPECT_EQ(step, 1);
    EXPECT_FALSE(t.IsCompleted());
    EXPECT_EQ(t.Status(), TaskStatus::Pending);
    Frame();
    EXPECT_EQ(step, 2);
    EXPECT_TRUE(t.IsCompletedSuccessfully());
}

TEST_F(TaskBasics, OutcomeTable) {
    struct Case {
        const char* name;
        int frames;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        Task<int> (*make)(int frames);
        TaskStatus status;
    };
    const Case cases[] = {
        {"returns at once", 0, [](int f) { return ReturnAt(4, f); }, TaskStatus::Succeeded},
        {"returns later", 2, [](int f) { return ReturnAt(4, f); }, TaskStatus::Succeeded},
        {"throws at once", 0, [](int f) { return ThrowAfterFrames(f, "boom"); }, TaskStatus::Faulted},
        {"throws later", 2, [](int f) { return ThrowAfterFrames(f, "boom"); }, TaskStatus::Faulted},
        {"cancels itself", 1,
         [](int f) -> Task<int> {
             co_await ReturnAt(0, f);
             throw OperationCanceledException();
         },
         TaskStatus::Canceled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Task<int> t = c.make(c.frames);
        // The rows with 0 frames finish inside the call. That includes the one that throws: its
        // exception is stored in the task and does not escape from make().
        EXPECT_EQ(t.IsCompleted(), c.frames == 0);
        if (!t.IsCompleted()) {
            // Asking for a result too early throws instead of waiting. The type differs from the
            // runtime_error of the faulted rows, so the two cases cannot be confused.
            EXPECT_THROW((void)t.Result(), std::logic_error);
        }
        Frames(c.frames);
        ASSERT_TRUE(t.IsCompleted());
        EXPECT_EQ(t.Status(), c.status);
        EXPECT_EQ(t.IsFaulted(), c.status == TaskStatus::Faulted);
        EXPECT_EQ(t.IsCanceled(), c.status == TaskStatus::Canceled);
        switch (c.status) {
        case TaskStatus::Succeeded:
            EXPECT_EQ(t.Result(), 4);
            break;
        case TaskStatus::Faulted:
            EXPECT_THROW((void)t.Result(), std::runtime_error);
            break;
        case TaskStatus::Canceled:
            EXPECT_THROW((void)t.Result(), OperationCanceledException);
            break;
        // No row expects Pending; the case keeps the switch covering each status.
        case TaskStatus::Pending:
            break;
        }
    }
    EXPECT_TRUE(unobserved.empty()); // every error above was read through Result()
}

TEST_F(TaskBasics, AwaiterReceivesTheAwaitedTasksException) {
    std::string caught;
    auto outer = [](std::string* caught) -> Task<int> {
        try {
            co_return co_await ThrowAfterFrames(1, "inner failed");
        } catch (const std::runtime_error& e) {
            *caught = e.what();
        }
        // Reached after the handler above has run, so a result of -1 confirms that the exception
        // was caught inside the coroutine.
        co_return -1;
    }(&caught);
    EXPECT_TRUE(caught.empty());
    Frame();
    EXPECT_EQ(caught, "inner failed");
    EXPECT_EQ(outer.Result(), -1);
    EXPECT_TRUE(unobserved.empty());
}

TEST_F(TaskBasics, UncaughtAwaitedExceptionFaultsTheAwaiterToo) {
    auto outer = []() -> Task<> { co_await ThrowAfterFrames(1, "deep"); }();
    Frame();
    ASSERT_TRUE(outer.IsFaulted());
    // Reads the outer task's error, which would otherwise be reported in its turn once the handle
    // goes.
    EXPECT_THROW(outer.Result(), std::runtime_error);
    EXPECT_TRUE(unobserved.empty()); // the inner error was observed by the awaiter
}

TEST_F(TaskBasics, DroppedHandleLetsTheTaskRunToItsEnd) {
    int step = 0;
    (void)MarkAroundNextFrame(&step);
    EXPECT_EQ(step, 1);
    // Dropping the handle neither cancels nor destroys the coroutine: it is still parked and gets
    // its second half in this frame.
    Frame();
    EXPECT_EQ(step, 2);
    EXPECT_TRUE(unobserved.empty());
}

TEST_F(TaskBasics, ErrorOfADroppedTaskGoesToTheUnobservedHandlerOnce) {
    (void)ThrowVoidAfterFrame("nobody listened");
    // The throw comes in the first frame; the two further frames would reveal a repeated report.
    Frames(3);
    EXPECT_EQ(UnobservedMessages(), std::vector<std::string>{"nobody listened"});
}

TEST_F(TaskBasics, ErrorIsReportedWhenTheLastHandleGoesWithoutReadingIt) {
    // The optional lets the test release the last handle at a chosen moment, which is when the
    // report is due.
    std::optional<Task<>> kept = ThrowVoidAfterFrame("kept but unread");
    Frame();
    EXPECT_TRUE(kept->IsFaulted()); // looking at the status does not observe the error
    EXPECT_TRUE(unobserved.empty());
    kept.reset();
    EXPECT_EQ(UnobservedMessages(), std::vector<std::string>{"kept but unread"});
}

TEST_F(TaskBasics, ReadErrorsAreNotReported) {
    {
        // Both handles die at the end of this block, the point at which an unread error would be
        // reported.
        Task<> viaResult = ThrowVoidAfterFrame("a");
        Task<> viaException = ThrowVoidAfterFrame("b");
        Frame();
        EXPECT_THROW(viaResult.Result(), std::runtime_error);
        // Fetching the exception counts as reading it, just like the rethrow from Result().
        EXPECT_TRUE(viaException.Exception() != nullptr);
    }
    EXPECT_TRUE(unobserved.empty());
}

TEST_F(TaskBasics, ForgottenTaskErrorReachesTheHandler) {
    ThrowVoidAfterFrame("later").Forget();
    ThrowAfterFrames(0, "at once").Forget();
    // The second task had already failed when it was forgotten, so its error is reported at once.
    // The first does not throw until the next frame, although it was started earlier.
    EXPECT_EQ(UnobservedMessages(), std::vector<std::string>{"at once"});
    Frame(); // the throw happens inside the frame loop and must not leave it
    EXPECT_EQ(UnobservedMessages(), (std::vector<std::string>{"at once", "later"}));
}

TEST_F(TaskBasics, DefaultUnobservedHandlerLogsToTheEngineDebugLog) {
    std::vector<std::pair<engine::Debug::Level, std::string>> lines;
    const auto sink = engine::Debug::AddSink([&lines](engine::Debug::Level level, std::string_view text) {
        lines.emplace_back(level, std::string(text));
    });
    // The call returns the handler it replaces, here the fixture's capturing one, so that it can
    // be put back below.
    auto captured = SetUnobservedExceptionHandler({}); // empty = the default handler
    ThrowVoidAfterFrame("logged by default").Forget();
    Frame();
    // Handler and sink are undone before the first ASSERT, which leaves the test on failure and
    // would otherwise leave a sink that refers to a destroyed vector.
    SetUnobservedExceptionHandler(std::move(captured));
    engine::Debug::RemoveSink(sink);

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, engine::Debug::Level::Error);
    EXPECT_NE(lines[0].second.find("logged by default"), std::string::npos);
}

TEST_F(TaskBasics, SeveralAwaitersResumeInTheOrderTheyStartedWaiting) {
    TaskCompletionSource<int> source;
    Task<int> shared = source.GetTask();
    std::vector<int> seen;
    auto waiter = [](Task<int> t, std::vector<int>* seen, int id) -> Task<> {
        const int value = co_await t;
        // Packs the waiter and the value it received into one number: waiter 2 receiving 7 records
        // 207.
        seen->push_back(id * 100 + value);
    };
    // Each call runs up to its co_await, so the order of these calls is the order of waiting. All
    // three then resume inside TrySetResult, without a frame.
    Task<> a = waiter(shared, &seen, 1);
    Task<> b = waiter(shared, &seen, 2);
    Task<> c = waiter(shared, &seen, 3);
    source.TrySetResult(7);
    EXPECT_EQ(seen, (std::vector<int>{107, 207, 307}));
}

TEST_F(TaskBasics, AwaitingKeepsTheAwaitedTaskAliveWhenItsHandleIsDropped) {
    TaskCompletionSource<int> source;
    auto holder = std::make_unique<Task<int>>(source.GetTask());
    // The pointer is followed when the await starts, during this call, so the handle it points to
    // can be deleted while the coroutine is suspended.
    auto outer = [](const Task<int>* awaited) -> Task<int> { co_return co_await *awaited; }(holder.get());
    holder.reset(); // the awaiter's own reference must keep the state alive
    source.TrySetResult(9);
    EXPECT_EQ(outer.Result(), 9);
}

TEST_F(TaskBasics, MoveOnlyResultsAreMovedOut) {
    auto make = []() -> Task<std::unique_ptr<int>> {
        co_await NextFrame();
        co_return std::make_unique<int>(5);
    };
    auto outer = [](Task<std::unique_ptr<int>> inner) -> Task<int> {
        // A unique_ptr cannot be copied, so this line compiles because co_await hands the result
        // over by move.
        std::unique_ptr<int> p = co_await inner;
        co_return *p;
    }(make());
    Frame();
    EXPECT_EQ(outer.Result(), 5);
}

TEST_F(TaskBasics, CompletedFactories) {
    EXPECT_EQ(Task<int>::FromResult(3).Result(), 3);
    EXPECT_TRUE(Task<>::CompletedTask().IsCompletedSuccessfully());
    EXPECT_TRUE(Task<>::FromCanceled().IsCanceled());
    Task<int> failed = Task<int>::FromException(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_THROW((void)failed.Result(), std::runtime_error);
    // A faulted task needs an error to rethrow, so a null pointer is refused at creation.
    EXPECT_THROW((void)Task<int>::FromException(nullptr), std::invalid_argument);
}

TEST_F(TaskBasics, EmptyHandleRefusesUse) {
    Task<int> empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_THROW((void)empty.IsCompleted(), std::logic_error);
    // Forget() is the exception among these calls: it accepts an empty handle and does nothing
    // that throws.
    EXPECT_NO_THROW(empty.Forget());
    auto outer = [](Task<int> t) -> Task<int> { co_return co_await t; }(empty);
    // The logic_error is thrown at the co_await inside the coroutine, so it ends up in the outer
    // task instead of escaping from the call.
    EXPECT_TRUE(outer.IsFaulted());
    EXPECT_THROW((void)outer.Result(), std::logic_error);
}

} // namespace
} // namespace task::testing
