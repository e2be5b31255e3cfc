/*
 * Checks how WhenAll joins several tasks into one. Small coroutines wait a given number of frames
 * and then return, throw or count, so each test lays out a known finishing order, steps the frames
 * and looks at the joined task as its members end. Results and errors follow list order, and a
 * failed or canceled member does not cut the others short.
 */
#include "TaskTestSupport.h"

#include "platform/task/DelayFrameAwaiter.h"
#include "platform/task/OperationCanceledException.h"
#include "platform/task/Task.h"
#include "platform/task/WhenAll.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace task::testing {
namespace {

using WhenAllTests = TaskTest;

Task<int> ValueAfter(int value, int frames) {
    co_await DelayFrame(frames);
    co_return value;
}

// message is taken by value so that it lives in the coroutine's frame; a reference to the
// temporary made from a literal would dangle once co_await suspends.
Task<int> FailAfter(std::string message, int frames) {
    co_await DelayFrame(frames);
    throw std::runtime_error(message);
}

Task<> VoidAfter(int frames, int* done) {
    co_await DelayFrame(frames);
    ++*done;
}

Task<> VoidFailAfter(std::string message, int frames) {
    co_await DelayFrame(frames);
    throw std::runtime_error(message);
}

TEST_F(WhenAllTests, ResultsComeInTaskOrderWhenTheLastOneFinishes) {
    // The slowest task is in the middle: results keep list order, not completion order.
    Task<std::vector<int>> all =
        WhenAll(std::vector<Task<int>>{ValueAfter(1, 1), ValueAfter(2, 3), ValueAfter(3, 0)});
    Frames(2);
    EXPECT_FALSE(all.IsCompleted());
    Frame();
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));
}

TEST_F(WhenAllTests, EmptyListCompletesAtOnce) {
    EXPECT_TRUE(WhenAll(std::vector<Task<int>>{}).Result().empty());
    EXPECT_TRUE(WhenAll(std::vector<Task<>>{}).IsCompletedSuccessfully());
    EXPECT_TRUE(WhenAll().IsCompletedSuccessfully());
}

TEST_F(WhenAllTests, FirstErrorInListOrderPropagatesAfterAllFinish) {
    // "second" fails first in time, "first" comes first in the list; a slow task keeps running.
    Task<int> slow = ValueAfter(9, 4);
    Task<std::vector<int>> all = WhenAll(
        std::vector<Task<int>>{ValueAfter(1, 1), FailAfter("first", 3), FailAfter("second", 2), slow});
    // After frame 3 both failures are in, "second" since frame 2, but slow needs a fourth frame.
    Frames(3);
    EXPECT_FALSE(all.IsCompleted()) << "must wait for the slow task too";
    Frame();
    ASSERT_TRUE(all.IsFaulted());
    try {
        (void)all.Result();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "first");
    }
    EXPECT_TRUE(slow.IsCompletedSuccessfully());
    EXPECT_TRUE(unobserved.empty()) << "WhenAll observed every error";
}

TEST_F(WhenAllTests, VoidTasksVectorAndVariadic) {
    int done = 0;
    Task<> fromVector = WhenAll(std::vector<Task<>>{VoidAfter(1, &done), VoidAfter(2, &done)});
    Task<> a = VoidAfter(1, &done);
    Task<> variadic = WhenAll(a, VoidAfter(3, &done), VoidAfter(0, &done));
    Frames(2);
    EXPECT_TRUE(fromVector.IsCompletedSuccessfully());
    EXPECT_FALSE(variadic.IsCompleted());
    Frame();
    EXPECT_TRUE(variadic.IsCompletedSuccessfully());
    // Two from the vector, then a and the two temporaries: each member ran exactly once.
    EXPECT_EQ(done, 5);
}

TEST_F(WhenAllTests, VoidFailureAndCancellation) {
    int done = 0;
    Task<> failed = WhenAll(VoidAfter(2, &done), VoidFailAfter("void failed", 1));
    Task<> canceled = WhenAll(Task<>::FromCanceled(), VoidAfter(1, &done));
    // The failure comes in frame 1 and the last member ends in frame 2; done == 2 shows that the
    // partners of the failed and of the canceled task both ran to their end.
    Frames(2);
    ASSERT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.Result(), std::runtime_error);
    EXPECT_TRUE(canceled.IsCanceled());
    EXPECT_EQ(done, 2);
}

} // namespace
} // namespace task::testing
