/*
 * Drives an executor that works through a script of delays and components on one entity, one step
 * at a time. The tests append steps, tick the executor by hand, then compare what the entity holds
 * with the journal of attach and detach lines and the count of destroyed components. The
 * executor's tick and the entity's own Update are separate calls: the first moves the script on,
 * the second deletes components that were removed.
 */
#include "EntityTestSupport.h"

#include "game/entity/SequenceComponentExecutor.h"

namespace entity_test {
namespace {

using Game::Entity::SequenceComponentExecutor;

using First = Probe<11>;
using Second = Probe<12>;

class SequenceComponentExecutorTest : public EntityFixture {
protected:
    // Ticks the executor once; returns whether it reported completion.
    bool Tick(SequenceComponentExecutor& executor, float seconds) {
        // Starts at true so that a false result can only come from the executor writing to the
        // flag.
        bool complete = true;
        executor.Update(seconds, complete);
        return complete;
    }
};

TEST_F(SequenceComponentExecutorTest, AnEmptyScriptIsCompleteAtOnce) {
    SequenceComponentExecutor executor(entity);
    EXPECT_TRUE(Tick(executor, 0.1f));
}

TEST_F(SequenceComponentExecutorTest, AOneComponentScriptEndsOnTheFirstUpdateAfterItRemovedItself) {
    SequenceComponentExecutor executor(entity);
    auto* first = new First(journal, "first");
    executor.EnqueueComponent(first);
    EXPECT_TRUE(entity->ContainComponent(First::UniqueId())); // attached by the enqueue
    // However often it is ticked, the step lasts until the component removes itself; a component
    // has no time limit of its own.
    EXPECT_FALSE(Tick(executor, 0.1f));
    EXPECT_FALSE(Tick(executor, 0.1f));
    first->RemoveSelf();
    EXPECT_TRUE(Tick(executor, 0.1f));
    // Ticking a finished script is allowed and keeps reporting completion.
    EXPECT_TRUE(Tick(executor, 0.1f));
}

TEST_F(SequenceComponentExecutorTest, ItAlsoMovesOnWhenTheEntityAlreadyDroppedTheComponent) {
    SequenceComponentExecutor executor(entity);
    auto* first = new First(journal, "first");
    executor.EnqueueComponent(first);
    first->RemoveSelf();
    // After this call `first` points to a deleted object and must not be used again. The executor
    // still has its step, because it notices the end only in its own next Update.
    Update(); // the walk drops and deletes it
    ASSERT_EQ(journal.destroyed, 1);
    EXPECT_NE(executor.RunningStep(), nullptr);
    EXPECT_TRUE(Tick(executor, 0.1f));
}

// The script: delay 0.5 s, component `first`, delay 0.3 s, component `second`. Each row is one
// Update with its time step, and what must hold after it.
TEST_F(SequenceComponentExecutorTest, StepTiming) {
    SequenceComponentExecutor executor(entity);
    auto* first = new First(journal, "first");
    auto* second = new Second(journal, "second");
    executor.EnqueueDelay(0.5f);
    executor.EnqueueComponent(first);
    executor.EnqueueDelay(0.3f);
    executor.EnqueueComponent(second);
    EXPECT_FALSE(entity->ContainComponent(First::UniqueId())); // appending never attaches by itself

    struct Row {
        const char* what;
        float dt;
        std::function<void()> before;
        bool complete;
        bool firstAttached;
        bool secondAttached;
    };
    // The first delay runs 0.5, 0.3, 0.1, -0.1, so it ends on the third row, and the 0.1 s
    // overshoot is not passed on. The 5.0 s row only starts the second delay without shortening
    // it: that delay then runs 0.3, 0.1, -0.1 over the next two rows. The last row has a zero time
    // step because completion depends on the removal, not on time.
    const std::vector<Row> rows = {
        {"0.2 s of the delay", 0.2f, nullptr, false, false, false},
        {"0.4 s", 0.2f, nullptr, false, false, false},
        {"0.6 s: the delay ends (-0.1 s left) and first is attached in the same update", 0.2f, nullptr, false,
         true, false},
        {"first still attached", 1.0f, nullptr, false, true, false},
        {"first removed itself: the next delay starts, counting from the next update", 5.0f,
         [&] { first->RemoveSelf(); }, false, false, false},
        {"0.2 s of 0.3", 0.2f, nullptr, false, false, false},
        {"0.4 s: the delay ends and second is attached", 0.2f, nullptr, false, false, true},
        {"second removed itself: the script has run out", 0.0f, [&] { second->RemoveSelf(); }, true, false,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Runs ahead of the tick, so a removal made here is already visible to the update of the
        // same row.
        if (row.before) row.before();
        EXPECT_EQ(Tick(executor, row.dt), row.complete);
        EXPECT_EQ(entity->ContainComponent(First::UniqueId()), row.firstAttached);
        EXPECT_EQ(entity->ContainComponent(Second::UniqueId()), row.secondAttached);
    }
}

// A delay is over when the time left is zero or less: 0.5 goes to 0.3, 0.1 and then -0.1. The
// remainder is compared with a tolerance because 0.2 has no exact binary form, while 0.25 has one
// and reaches exactly zero in a single tick.
TEST_F(SequenceComponentExecutorTest, DelayTickCountsDownToAtMostZero) {
    SequenceComponentExecutor::DelaySequenceStep delay(0.5f);
    EXPECT_FALSE(delay.Tick(0.2f));
    EXPECT_FALSE(delay.Tick(0.2f));
    EXPECT_TRUE(delay.Tick(0.2f));
    EXPECT_NEAR(delay.DelayTime(), -0.1f, 1e-6f);
    SequenceComponentExecutor::DelaySequenceStep exact(0.25f);
    EXPECT_TRUE(exact.Tick(0.25f));
}

TEST_F(SequenceComponentExecutorTest, AComponentFollowingADelayIsAttachedOnlyWhenTheDelayEnds) {
    SequenceComponentExecutor executor(entity);
    executor.EnqueueDelay(0.1f);
    executor.EnqueueComponent(new First(journal, "first"));
    EXPECT_TRUE(journal.lines.empty());
    Tick(executor, 0.1f);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"first.attach"}));
}

TEST_F(SequenceComponentExecutorTest, AbortRemovesTheRunningComponentAndDropsTheRest) {
    SequenceComponentExecutor executor(entity);
    auto* first = new First(journal, "first");
    executor.EnqueueComponent(first);
    executor.EnqueueComponent(new Second(journal, "second"));
    // `first` was attached by its enqueue and is only detached here; the entity deletes it in its
    // next Update, which brings the count to 2. `second` was still waiting and never belonged to
    // the entity, so it is destroyed within this call and leaves no journal line.
    executor.RemoveAllSequenceComponents();
    EXPECT_FALSE(entity->ContainComponent(First::UniqueId()));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"first.attach", "first.detach"}));
    EXPECT_EQ(journal.destroyed, 1); // `second` never started: the executor let go of it
    EXPECT_EQ(executor.StepCount(), 0);
    EXPECT_TRUE(Tick(executor, 0.1f));
    Update();
    EXPECT_EQ(journal.destroyed, 2);
}

TEST_F(SequenceComponentExecutorTest, EnqueueingAComponentTheEntityHoldsFailsInAddComponent) {
    entity->AddComponent(new First(journal, "held"));
    SequenceComponentExecutor executor(entity);
    // With no step ahead of it the component is attached inside the enqueue, so the duplicate id
    // is reported to the caller here and not in a later tick.
    EXPECT_THROW(executor.EnqueueComponent(new First(journal, "again")), std::invalid_argument);
}

TEST_F(SequenceComponentExecutorTest, TheWaitFlagIsTheOwnersAlone) {
    SequenceComponentExecutor executor(entity);
    EXPECT_FALSE(executor.WaitLastComponentBeenRemoved());
    executor.SetWaitLastComponentBeenRemoved(true);
    // The flag neither holds back completion of an empty script nor is cleared by the tick.
    EXPECT_TRUE(Tick(executor, 0.0f));
    EXPECT_TRUE(executor.WaitLastComponentBeenRemoved());
}

} // namespace
} // namespace entity_test
