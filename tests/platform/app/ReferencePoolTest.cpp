/*
 * Exercises the object pool by acquiring and releasing small record types, then reading the pool's
 * counters and the objects themselves. The pools are static and outlive a single test, so the
 * fixture empties them before and after and measures the running totals from a snapshot. A
 * released object stays allocated while it waits in the pool, which is what lets tests read
 * through a pointer after releasing it; Remove and ClearAll end that for the objects they delete.
 */
#include "platform/app/ReferencePool.h"
#include "platform/app/FrameworkException.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

// A pooled record that counts its lives, so tests see which objects the pool made, reused and
// deleted.
struct Ticket final : fw::IReference {
    // alive runs on through the tests and is compared with a value read at the start of a test;
    // clears is set back to zero by SetUp.
    static inline int alive = 0;
    static inline int clears = 0;
    int seat = 0;
    std::string holder;
    Ticket() { ++alive; }
    ~Ticket() override { --alive; }
    void Clear() override {
        ++clears;
        seat = 0;
        holder.clear();
    }
};

struct Coupon final : fw::IReference {
    int value = 0;
    // Differs from the initial 0, so a released Coupon can be told from a fresh one.
    void Clear() override { value = -1; }
};

class ReferencePoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::ReferencePool::ClearAll();
        // Taken after ClearAll, so removals made by that call are not charged to the test.
        before = fw::ReferencePool::GetInfo<Ticket>();
        Ticket::clears = 0;
    }
    void TearDown() override { fw::ReferencePool::ClearAll(); }

    // Counters move for the whole run; tests compare against the state at SetUp.
    fw::ReferencePoolInfo Delta() const {
        // Only the four running totals are made relative. The using and unused counts stay
        // absolute, so a test that needs their change subtracts before itself.
        fw::ReferencePoolInfo now = fw::ReferencePool::GetInfo<Ticket>();
        now.acquireReferenceCount -= before.acquireReferenceCount;
        now.releaseReferenceCount -= before.releaseReferenceCount;
        now.addReferenceCount -= before.addReferenceCount;
        now.removeReferenceCount -= before.removeReferenceCount;
        return now;
    }

    fw::ReferencePoolInfo before;
};

TEST_F(ReferencePoolTest, AcquireFromAnEmptyPoolMakesANewObject) {
    const int aliveBefore = Ticket::alive;
    Ticket* a = fw::ReferencePool::Acquire<Ticket>();
    Ticket* b = fw::ReferencePool::Acquire<Ticket>();
    EXPECT_NE(a, b);
    EXPECT_EQ(Ticket::alive, aliveBefore + 2);
    const auto info = Delta();
    EXPECT_EQ(info.addReferenceCount, 2);
    EXPECT_EQ(info.acquireReferenceCount, 2);
    EXPECT_EQ(info.usingReferenceCount - before.usingReferenceCount, 2);
    fw::ReferencePool::Release(a);
    fw::ReferencePool::Release(b);
}

TEST_F(ReferencePoolTest, ReleaseClearsTheObjectAndTheNextAcquireReusesIt) {
    Ticket* t = fw::ReferencePool::Acquire<Ticket>();
    t->seat = 12;
    t->holder = "Ada";
    fw::ReferencePool::Release(t);
    EXPECT_EQ(Ticket::clears, 1);
    EXPECT_EQ(t->seat, 0); // cleared on the way back, not on the way out
    EXPECT_TRUE(t->holder.empty());
    EXPECT_EQ(fw::ReferencePool::GetInfo<Ticket>().unusedReferenceCount, 1);

    Ticket* again = fw::ReferencePool::Acquire<Ticket>();
    EXPECT_EQ(again, t);
    // Two acquires but one object made: the second was served from the pool.
    EXPECT_EQ(Delta().addReferenceCount, 1);
    EXPECT_EQ(fw::ReferencePool::GetInfo<Ticket>().unusedReferenceCount, 0);
    fw::ReferencePool::Release(again);
}

TEST_F(ReferencePoolTest, AnObjectMadeWithNewJoinsThePoolOfItsClass) {
    auto* plain = new Ticket();
    plain->seat = 3;
    const int usingBefore = fw::ReferencePool::GetInfo<Ticket>().usingReferenceCount;
    fw::ReferencePool::Release(plain);
    EXPECT_EQ(plain->seat, 0);
    EXPECT_EQ(fw::ReferencePool::GetInfo<Ticket>().usingReferenceCount,
              usingBefore); // never counted as in use
    // The pool holds just this one object, so the next acquire has to return it.
    EXPECT_EQ(fw::ReferencePool::Acquire<Ticket>(), plain);
    fw::ReferencePool::Release(plain);
}

TEST_F(ReferencePoolTest, ReleasingTwiceThrowsInsteadOfHandingTheObjectOutTwice) {
    Ticket* t = fw::ReferencePool::Acquire<Ticket>();
    fw::ReferencePool::Release(t);
    try {
        fw::ReferencePool::Release(t);
        FAIL() << "second release accepted";
    } catch (const fw::FrameworkException& e) {
        EXPECT_STREQ(e.what(), "Reference has already been released to the pool.");
    }
    EXPECT_EQ(fw::ReferencePool::GetInfo<Ticket>().unusedReferenceCount, 1);
    // One object waits and two are asked for, so the second is newly made. Had the pool stored the
    // object twice, both pointers would be equal.
    Ticket* first = fw::ReferencePool::Acquire<Ticket>();
    Ticket* second = fw::ReferencePool::Acquire<Ticket>();
    EXPECT_NE(first, second);
    fw::ReferencePool::Release(first);
    fw::ReferencePool::Release(second);
}

// A record whose Clear() does something that may go wrong.
struct Request final : fw::IReference {
    std::function<void(Request&)> onClear;
    void Clear() override {
        if (onClear) onClear(*this);
    }
};

TEST_F(ReferencePoolTest, AReleaseWhileTheFirstIsStillClearingIsRefused) {
    Request* r = fw::ReferencePool::Acquire<Request>();
    std::string refused;
    r->onClear = [&refused](Request& self) {
        self.onClear = nullptr;
        try {
            fw::ReferencePool::Release(&self);
        } catch (const fw::FrameworkException& e) {
            refused = e.what();
        }
    };
    // Clear() runs inside this call, so the inner release meets an object whose own release is not
    // finished. It must already count as released by then, or it would be stored twice.
    fw::ReferencePool::Release(r);
    EXPECT_EQ(refused, "Reference has already been released to the pool.");
    EXPECT_EQ(fw::ReferencePool::GetInfo<Request>().unusedReferenceCount, 1); // in the pool once
    Request* a = fw::ReferencePool::Acquire<Request>();
    Request* b = fw::ReferencePool::Acquire<Request>();
    EXPECT_NE(a, b);
    fw::ReferencePool::Release(a);
    fw::ReferencePool::Release(b);
}

TEST_F(ReferencePoolTest, AFailingClearLeavesTheObjectWithItsHolder) {
    Request* r = fw::ReferencePool::Acquire<Request>();
    r->onClear = [](Request& self) {
        self.onClear = nullptr;
        throw std::runtime_error("clear failed");
    };
    const int unusedBefore = fw::ReferencePool::GetInfo<Request>().unusedReferenceCount;
    // The exception passes through Release with its own type, and the object is not put in the
    // pool, so the caller still has to release it.
    EXPECT_THROW(fw::ReferencePool::Release(r), std::runtime_error);
    EXPECT_EQ(fw::ReferencePool::GetInfo<Request>().unusedReferenceCount, unusedBefore);
    // The callable removed itself before throwing, so Clear() now does nothing and the release
    // goes through.
    fw::ReferencePool::Release(r); // the holder may try again
    EXPECT_EQ(fw::ReferencePool::GetInfo<Request>().unusedReferenceCount, unusedBefore + 1);
}

TEST_F(ReferencePoolTest, ReleasingNullThrows) {
    try {
        fw::ReferencePool::Release(nullptr);
        FAIL() << "null accepted";
    } catch (const fw::FrameworkException& e) {
        EXPECT_STREQ(e.what(), "Reference is invalid.");
    }
}

TEST_F(ReferencePoolTest, ClassesHaveSeparatePools) {
    Coupon* c = fw::ReferencePool::Acquire<Coupon>();
    fw::ReferencePool::Release(c);
    EXPECT_EQ(fw::ReferencePool::GetInfo<Ticket>().unusedReferenceCount, 0);
    EXPECT_EQ(fw::ReferencePool::GetInfo<Coupon>().unusedReferenceCount, 1);
    EXPECT_EQ(c->value, -1);
    Ticket* t = fw::ReferencePool::Acquire<Ticket>();
    // The coupon is still allocated in its own pool, so equal addresses would mean that its object
    // had been handed out as a Ticket. The two types are unrelated, hence the casts to void*.
    EXPECT_NE(static_cast<void*>(t), static_cast<void*>(c));
    fw::ReferencePool::Release(t);
}

TEST_F(ReferencePoolTest, AddRemoveAndClearAllManageWaitingObjectsOnly) {
    const int aliveBefore = Ticket::alive;
    fw::ReferencePool::Add<Ticket>(3);
    EXPECT_EQ(fw::ReferencePool::GetInfo<Ticket>().unusedReferenceCount, 3);
    Ticket* held = fw::ReferencePool::Acquire<Ticket>();
    EXPECT_EQ(Delta().addReferenceCount, 3); // taken from the three, nothing new made
    fw::ReferencePool::Remove<Ticket>(1);
    EXPECT_EQ(fw::ReferencePool::GetInfo<Ticket>().unusedReferenceCount, 1);
    fw::ReferencePool::ClearAll();
    EXPECT_EQ(fw::ReferencePool::GetInfo<Ticket>().unusedReferenceCount, 0);
    // Of 3 added, 1 is held, 1 went by Remove and 1 by ClearAll, so two removals are counted.
    EXPECT_EQ(Delta().removeReferenceCount, 2);
    EXPECT_EQ(Ticket::alive, aliveBefore + 1); // the held one is untouched
    fw::ReferencePool::Release(held);
}

TEST_F(ReferencePoolTest, InfoNamesTheClass) {
    // Looks for the name as a part, since the full text may also carry the enclosing namespace.
    EXPECT_NE(fw::ReferencePool::GetInfo<Ticket>().typeName.find("Ticket"), std::string::npos);
}

} // namespace
