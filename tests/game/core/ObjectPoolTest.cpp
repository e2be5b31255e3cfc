/*
 * Tests two pools. SimpleObjectPool gets its objects from callables given by the caller, so
 * IconPool journals those calls and the tests read order and counts from it. CommonReferencePool
 * is static, keeps objects by their runtime class and hands them over as raw pointers, so its
 * tests clear it first and delete what they take out.
 */
#include "game/core/CommonReferencePool.h"
#include "game/core/SimpleObjectPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Game::CommonReferencePool;
using Game::SimpleObjectPool;

namespace {

struct Icon {
    int id;
};

// A pool over icons it owns, with a journal of its callables.
struct IconPool {
    // Owns the icons, as the pool handles raw pointers; they stay valid even after the pool has
    // disposed of them. Both containers stand before `pool` because its callables use them.
    std::vector<std::unique_ptr<Icon>> made;
    std::vector<std::string> journal;
    SimpleObjectPool<Icon*> pool{[this] {
                                     // The id is the size before the push, so the first icon is 0
                                     // and the second 1, matching "new0" and "new1" in the
                                     // journal.
                                     made.push_back(
                                         std::make_unique<Icon>(Icon{static_cast<int>(made.size())}));
                                     journal.push_back("new" + std::to_string(made.back()->id));
                                     return made.back().get();
                                 },
                                 [this](Icon* i) { journal.push_back("get" + std::to_string(i->id)); },
                                 [this](Icon* i) { journal.push_back("release" + std::to_string(i->id)); },
                                 [this](Icon* i) { journal.push_back("dispose" + std::to_string(i->id)); }};
};

} // namespace

TEST(SimpleObjectPoolTest, SpawnReusesTheLastReleasedObjectAndCallsOnGet) {
    IconPool p;
    Icon* a = p.pool.Spawn();
    Icon* b = p.pool.Spawn();
    p.pool.Release(a);
    p.pool.Release(b);
    // A null is ignored: it leaves no "release" entry in the journal below and is not handed out
    // by the next Spawn.
    p.pool.Release(nullptr);
    EXPECT_EQ(p.pool.Spawn(), b) << "last in, first out";
    EXPECT_EQ(p.pool.Spawn(), a);
    // No third "new" appears: both later spawns are served from the free objects, and "get" runs
    // for reused objects as well as for new ones.
    EXPECT_EQ(p.journal, (std::vector<std::string>{"new0", "get0", "new1", "get1", "release0", "release1",
                                                   "get1", "get0"}));
    EXPECT_EQ(p.pool.ObtainedCount(), 2);
}

TEST(SimpleObjectPoolTest, ReleaseAllAndDispose) {
    IconPool p;
    Icon* a = p.pool.Spawn();
    p.pool.Spawn();
    p.pool.ReleaseAllObtainedObjects();
    EXPECT_EQ(p.pool.ObtainedCount(), 0);
    EXPECT_EQ(p.pool.FreeCount(), 2);
    // Leaves one object free and one obtained, so Dispose has something to do in both containers.
    Icon* again = p.pool.Spawn();
    p.journal.clear();
    p.pool.Dispose();
    EXPECT_EQ(p.journal.size(), 2u);
    EXPECT_EQ(p.journal.back(), "dispose" + std::to_string(again->id))
        << "free ones first, then obtained ones";
    EXPECT_EQ(p.pool.FreeCount() + p.pool.ObtainedCount(), 0);

    int instantiated = 0;
    SimpleObjectPool<Icon*> plain([&] {
        ++instantiated;
        // Returns an icon still owned by `p.made`, so the pool has a valid pointer without
        // creating anything.
        return a;
    });
    plain.Spawn();
    plain.Dispose(); // no onDispose: nothing is called, both containers empty
    EXPECT_EQ(plain.ObtainedCount(), 0);
    EXPECT_EQ(instantiated, 1);
}

namespace {
struct Plain {
    int value = 0;
};
// The virtual destructor makes the class polymorphic, which lets the pool find Derived behind a
// Base pointer.
struct Base {
    virtual ~Base() = default;
};
struct Derived final : Base {};
struct NeverAsked {
    int x = 0;
};
} // namespace

TEST(CommonReferencePoolTest, GetHandsOutReleasedObjectsOfTheirRuntimeClass) {
    // The pool is shared by the whole process, so objects left by another test would spoil the
    // counts.
    CommonReferencePool::Clear();
    Plain* p = CommonReferencePool::Get<Plain>();
    ASSERT_NE(p, nullptr);
    p->value = 5;
    CommonReferencePool::Release(p);
    EXPECT_EQ(CommonReferencePool::FreeCount<Plain>(), 1);
    // The same address comes back and the pool no longer holds it, so the test has to delete it.
    EXPECT_EQ(CommonReferencePool::Get<Plain>(), p);
    delete p;

    Derived* d = CommonReferencePool::Get<Derived>();
    Base* asBase = d;
    CommonReferencePool::Release(asBase);
    EXPECT_EQ(CommonReferencePool::FreeCount<Derived>(), 1) << "kept under its runtime class";
    EXPECT_EQ(CommonReferencePool::Get<Derived>(), d);
    delete d;
    CommonReferencePool::Clear();
}

TEST(CommonReferencePoolTest, ReleasingAClassNeverAskedForThrows) {
    CommonReferencePool::Clear();
    NeverAsked n;
    try {
        CommonReferencePool::Release(&n);
        // Reached when Release does not throw; without it the test would pass without having
        // checked the message.
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), "release object NeverAsked is not get from pool");
    }
}
