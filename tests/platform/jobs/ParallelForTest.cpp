/*
 * Checks the parallel loop by its visible effects: how often an index runs, how a range is cut
 * into batches, which threads do the work and where an exception comes out. Loop bodies may run at
 * the same time on several threads, so results are gathered through atomics or under a mutex,
 * unless a single thread is expected, and judged after the call has returned. The worker count
 * outlives a single test, so the fixture puts it back.
 */
#include "platform/jobs/ParallelFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace {

class ParallelForTest : public ::testing::Test {
protected:
    // Also runs after a failed ASSERT has left a test early, so a cap of 1 cannot leak into the
    // next test.
    void TearDown() override { jobs::SetWorkerCount(0); }
};

struct Case {
    int count;
    int batch;
};

TEST_F(ParallelForTest, EveryIndexRunsExactlyOnce) {
    const Case cases[] = {{0, 8},    {1, 8},    {7, 8},       {8, 8},  {9, 8},
                          {1000, 1}, {1000, 7}, {100000, 64}, {25, 0}, {25, -3}};
    for (const Case& c : cases) {
        // Atomics cannot be moved, so the vector gets its full size here, with the counters at
        // zero.
        std::vector<std::atomic<int>> hits(static_cast<std::size_t>(c.count));
        jobs::ParallelFor(c.count, c.batch, [&](int i) { hits[static_cast<std::size_t>(i)].fetch_add(1); });
        for (int i = 0; i < c.count; ++i)
            ASSERT_EQ(hits[static_cast<std::size_t>(i)].load(), 1)
                << "index " << i << " of " << c.count << ", batch " << c.batch;
    }
}

TEST_F(ParallelForTest, BatchesHoldExactlyTheBatchSizeAndTileTheRange) {
    const Case cases[] = {{100, 8}, {101, 8}, {9, 8}, {64, 64}, {65, 64}, {10, 1}};
    for (const Case& c : cases) {
        std::mutex m;
        std::vector<std::pair<int, int>> ranges;
        jobs::ParallelForBatch(c.count, c.batch, [&](int begin, int end) {
            std::lock_guard lock(m);
            ranges.emplace_back(begin, end);
        });
        // Batches may be recorded in any order; once sorted by begin, a gap or overlap shows up as
        // first != next.
        std::sort(ranges.begin(), ranges.end());
        int next = 0;
        for (std::size_t k = 0; k < ranges.size(); ++k) {
            EXPECT_EQ(ranges[k].first, next) << "count " << c.count << " batch " << c.batch;
            // The last batch takes the rest: 101 by 8 gives 12 full batches and one of 101 - 8 *
            // 12 = 5.
            const int size = ranges[k].second - ranges[k].first;
            if (k + 1 < ranges.size())
                EXPECT_EQ(size, c.batch);
            else
                EXPECT_EQ(size, c.count - c.batch * static_cast<int>(ranges.size() - 1));
            next = ranges[k].second;
        }
        EXPECT_EQ(next, c.count);
    }
}

TEST_F(ParallelForTest, OneBatchRunsOnTheCallingThread) {
    const auto caller = std::this_thread::get_id();
    std::set<std::thread::id> threads;
    // The set needs no lock: 8 indices with a batch size of 8 make one batch, run by one thread.
    jobs::ParallelFor(8, 8, [&](int) { threads.insert(std::this_thread::get_id()); });
    EXPECT_EQ(threads, std::set<std::thread::id>{caller});
}

TEST_F(ParallelForTest, UsesSeveralThreadsUnlessCappedToOne) {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one core";
    auto threadsUsed = [] {
        std::mutex m;
        std::set<std::thread::id> threads;
        jobs::ParallelFor(64, 1, [&](int) {
            // Long enough per index that the workers get to steal.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            std::lock_guard lock(m);
            threads.insert(std::this_thread::get_id());
        });
        return threads.size();
    };
    EXPECT_GT(threadsUsed(), 1u);
    jobs::SetWorkerCount(1);
    EXPECT_EQ(jobs::WorkerCount(), 1);
    EXPECT_EQ(threadsUsed(), 1u);
    jobs::SetWorkerCount(0);
    EXPECT_GT(jobs::WorkerCount(), 1);
}

TEST_F(ParallelForTest, AnExceptionReachesTheCaller) {
    // Index 537 falls in the middle of a batch, and the throw must leave ParallelFor itself for
    // the macro to catch it.
    EXPECT_THROW(jobs::ParallelFor(1000, 10,
                                   [](int i) {
                                       if (i == 537) throw std::runtime_error("bad index");
                                   }),
                 std::runtime_error);
}

} // namespace
