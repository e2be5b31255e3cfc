/*
 * Checks tasks that are completed by hand through a TaskCompletionSource, so no test here runs a
 * frame. Describe awaits such a task and turns its outcome into text, which lets a test see both
 * the state of the source's task and what an awaiter received. The tests also cover refused
 * completions, a source dropped while pending and an error that is never read.
 */
#include "TaskTestSupport.h"

#include "platform/task/OperationCanceledException.h"
#include "platform/task/Task.h"
#include "platform/task/TaskCompletionSource.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace task::testing {
namespace {

using CompletionSource = TaskTest;

// Handlers are tried in order, so cancellation is caught before the general handler to keep the
// two outcomes apart in the text.
Task<std::string> Describe(Task<int> awaited) {
    try {
        co_return "value " + std::to_string(co_await awaited);
    } catch (const OperationCanceledException&) {
        co_return std::string("canceled");
    } catch (const std::exception& e) {
        co_return std::string("error ") + e.what();
    }
}

TEST_F(CompletionSource, FirstCompletionWinsAndResumesTheAwaiterInsideTheCall) {
    struct Case {
        const char* name;
        bool (*complete)(TaskCompletionSource<int>&);
        TaskStatus status;
        const char* awaiterSaw;
    };
    const Case cases[] = {
        {"result", [](TaskCompletionSource<int>& s) { return s.TrySetResult(42); }, TaskStatus::Succeeded,
         "value 42"},
        {"exception",
         [](TaskCompletionSource<int>& s) {
             return s.TrySetException(std::make_exception_ptr(std::runtime_error("load failed")));
         },
         TaskStatus::Faulted, "error load failed"},
        {"canceled", [](TaskCompletionSource<int>& s) { return s.TrySetCanceled(); }, TaskStatus::Canceled,
         "canceled"},
        {"cancellation as exception",
         [](TaskCompletionSource<int>& s) {
             // A cancellation exception handed in as an error must give Canceled, not Faulted,
             // just as TrySetCanceled() does.
             return s.TrySetException(std::make_exception_ptr(OperationCanceledException()));
         },
         TaskStatus::Canceled, "canceled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskCompletionSource<int> source;
        Task<std::string> awaiter = Describe(source.GetTask());
        EXPECT_FALSE(awaiter.IsCompleted());
        // The awaiter is resumed inside this call, which is why it can be checked as completed
        // below without running a frame.
        EXPECT_TRUE(c.complete(source));
        EXPECT_EQ(source.GetTask().Status(), c.status);
        ASSERT_TRUE(awaiter.IsCompleted());
        EXPECT_EQ(awaiter.Result(), c.awaiterSaw);

        // Every later attempt is refused and changes nothing.
        EXPECT_FALSE(source.TrySetResult(1));
        // The refused exception must not count as an unobserved error either; the check after the
        // loop would show it.
        EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(std::runtime_error("late"))));
        EXPECT_FALSE(source.TrySetCanceled());
        EXPECT_EQ(source.GetTask().Status(), c.status);
    }
    EXPECT_TRUE(unobserved.empty());
}

TEST_F(CompletionSource, VoidSource) {
    TaskCompletionSource<> source;
    Task<> t = source.GetTask();
    EXPECT_FALSE(t.IsCompleted());
    EXPECT_TRUE(source.TrySetResult());
    EXPECT_FALSE(source.TrySetResult());
    EXPECT_TRUE(t.IsCompletedSuccessfully());
}

TEST_F(CompletionSource, NullExceptionIsRefused) {
    TaskCompletionSource<int> source;
    EXPECT_THROW(source.TrySetException(nullptr), std::invalid_argument);
    // The null pointer is rejected before any state changes, so the source can still be completed.
    EXPECT_FALSE(source.IsCompleted());
}

TEST_F(CompletionSource, LastSourceDroppedWhilePendingCancelsTheTask) {
    // Otherwise the awaiting frame would stay suspended (and leak) with nothing left to resume it.
    std::optional<TaskCompletionSource<int>> source(std::in_place);
    Task<std::string> awaiter = Describe(source->GetTask());
    {
        // The copy outlives the reset of the original and becomes the last source. When it leaves
        // this block the task is cancelled, which resumes Describe and makes it return "canceled".
        TaskCompletionSource<int> copy = *source;
        source.reset();
        EXPECT_FALSE(awaiter.IsCompleted()); // a copy still holds it
    }
    ASSERT_TRUE(awaiter.IsCompleted());
    EXPECT_EQ(awaiter.Result(), "canceled");
    EXPECT_TRUE(unobserved.empty());
}

TEST_F(CompletionSource, UnreadFaultOfASourceTaskIsReported) {
    {
        TaskCompletionSource<int> source;
        Task<int> t = source.GetTask();
        source.TrySetException(std::make_exception_ptr(std::runtime_error("never read")));
    }
    // The source and the handle have both left scope by now without the error being read, so it
    // must have been reported, exactly once.
    EXPECT_EQ(UnobservedMessages(), std::vector<std::string>{"never read"});
}

} // namespace
} // namespace task::testing
