/*
 * Checks how an entity keeps its components: the order of calls, changes made during a walk, who
 * frees what, membership in the framework's late and fixed sets, and the inner event channel. A
 * typical test attaches probes, clears the journal to drop the attach lines, runs an update and
 * compares what was logged. Removal has two stages: the component is detached and can no longer be
 * looked up at once, but its node and object stay until a later walk drops them. Joining the late
 * and fixed sets also waits for the per-frame update, so tests call Update before they expect
 * membership.
 */
#include "EntityTestSupport.h"

#include "game/entity/EntityComponentRef.h"
#include "platform/app/FrameworkException.h"
#include "platform/app/ReferencePool.h"
#include "platform/engine/Transform.h"
#include "platform/math/Vector3.h"

#include <stdexcept>

namespace entity_test {
namespace {

using Game::Entity::EntityComponentBase;
using Game::Entity::EntityComponentPriority;

using A = Probe<1>;
using B = Probe<2>;
using C = Probe<3>;
using D = Probe<4>;

class GameEntityLogicTest : public EntityFixture {};

// A probe that asks for the physics-step call and counts it.
template <class P>
P* FixedProbe(Journal& journal, const char* name, int& calls) {
    auto* probe = new P(journal, name);
    probe->needFixed = true;
    // The counter is captured by reference, so it must stay in scope for as long as the probe can
    // still get a physics-step call.
    probe->onFixed = [&calls] { ++calls; };
    return probe;
}

TEST_F(GameEntityLogicTest, ComponentsRunByPriorityThenByAttachment) {
    struct Case {
        const char* name;
        std::vector<int> priorities; // of a, b, c, d, attached in that order
        std::vector<std::string> order;
    };
    const int common = EntityComponentPriority::Common;
    const int early = EntityComponentPriority::MotorcycleRoadDetector;
    const int late = EntityComponentPriority::AfterEverything;
    // A new component goes in before the first one with a strictly greater priority. In the third
    // case a (late) is alone at first, b (common) goes before it, c (late) ties with a and lands
    // behind it, and d (early) goes to the front, which gives d, b, a, c.
    const std::vector<Case> cases = {
        {"all common: attachment order", {common, common, common, common}, {"a", "b", "c", "d"}},
        {"a later one with a lower value goes first", {common, common, early, common}, {"c", "a", "b", "d"}},
        {"higher values go last, ties keep attachment order",
         {late, common, late, early},
         {"d", "b", "a", "c"}},
        {"strictly greater is the insertion point", {common, early, common, early}, {"b", "d", "a", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal j;
        TestEntity* e = MakeEntity("Sorted");
        auto* a = new A(j, "a");
        auto* b = new B(j, "b");
        auto* cc = new C(j, "c");
        auto* d = new D(j, "d");
        // Priorities are set before attaching, because attaching is what places the component in
        // the list.
        a->priority = c.priorities[0];
        b->priority = c.priorities[1];
        cc->priority = c.priorities[2];
        d->priority = c.priorities[3];
        for (EntityComponentBase* p : std::vector<EntityComponentBase*>{a, b, cc, d})
            e->AddComponent(p);
        j.lines.clear();
        e->OnUpdate(0.02f, 0.02f);
        std::vector<std::string> expected;
        for (const auto& n : c.order)
            expected.push_back(n + ".update");
        EXPECT_EQ(j.lines, expected);
        // Frees the probes now, while the journal of this loop pass still exists. The entity
        // itself lives on after the pass, and its probes would otherwise write to a dead journal
        // when destroyed.
        e->RemoveAllComponents();
    }
}

TEST_F(GameEntityLogicTest, AttachingSetsOwnerAvailabilityAndTheMap) {
    auto* a = new A(journal, "a");
    entity->AddComponent(a);
    EXPECT_TRUE(a->Available());
    EXPECT_EQ(a->OwnerEntity(), entity);
    EXPECT_EQ(a->OwnerTransform(), entity->CachedTransform());
    EXPECT_TRUE(entity->ContainComponent(A::UniqueId()));
    EXPECT_EQ(entity->GetComponent(A::UniqueId()), a);
    EXPECT_EQ(entity->GetComponent<A>(A::UniqueId()), a);
    // The ID is found but the object is not a B, so the typed lookup gives null instead of a
    // wrongly cast pointer.
    EXPECT_EQ(entity->GetComponent<B>(A::UniqueId()), nullptr);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.attach"}));
}

TEST_F(GameEntityLogicTest, AnEntityThatIsNotShownTakesNoComponent) {
    TestEntity* hidden = MakeEntity("Hidden");
    // The false marks an ordinary hide. With true, used for shutdown, the entity would stay
    // available.
    hidden->OnHide(false, {});
    // Handing over a component passes ownership even when the entity refuses it. The caller keeps
    // no pointer and must not delete it; the refused probe is destroyed without ever getting its
    // attach call.
    hidden->AddComponent(new A(journal, "a"));
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_FALSE(hidden->ContainComponent(A::UniqueId()));
    EXPECT_EQ(hidden->ComponentNodeCount(), 0);
    EXPECT_EQ(journal.destroyed, 1); // the entity owned it and let it go
}

// Nothing has been attached yet, so lookups answer false or null and both kinds of removal are
// harmless no-ops.
TEST_F(GameEntityLogicTest, QueriesOnAnEntityWithoutComponentsReportAbsence) {
    EXPECT_FALSE(entity->ContainComponent(A::UniqueId()));
    EXPECT_EQ(entity->GetComponent(A::UniqueId()), nullptr);
    EXPECT_NO_THROW(entity->RemoveComponent(A::UniqueId()));
    EXPECT_NO_THROW(entity->RemoveAllComponentsExcept({}));
}

TEST_F(GameEntityLogicTest, AComponentAddedDuringTheWalkRunsInTheSameWalkWhenItLandsBehind) {
    auto* a = new A(journal, "a");
    auto* b = new B(journal, "b");
    entity->AddComponent(a);
    entity->AddComponent(b);
    // a lands d ahead of itself; b, the last node, lands c behind itself: the walk reads b's
    // successor after b's call, so c runs now.
    a->onUpdate = [&] {
        auto* ahead = new D(journal, "d");
        ahead->priority = EntityComponentPriority::MotorcycleRoadDetector;
        a->AddEntityComponent(ahead);
        a->onUpdate = nullptr; // last: this destroys the running closure
    };
    b->onUpdate = [&] {
        b->AddEntityComponent(new C(journal, "c"));
        b->onUpdate = nullptr;
    };
    journal.lines.clear();
    // The list grows from a, b to d, a, b after a's call, and to d, a, b, c after b's. The walk is
    // already past the head when d arrives, so d first runs in the second update. Both hooks are
    // cleared by then, so that update adds nothing more.
    Update();
    EXPECT_EQ(journal.Only(".update"), (std::vector<std::string>{"a.update", "b.update", "c.update"}));
    journal.lines.clear();
    Update();
    EXPECT_EQ(journal.Only(".update"),
              (std::vector<std::string>{"d.update", "a.update", "b.update", "c.update"}));
}

TEST_F(GameEntityLogicTest, ARemovedComponentStopsAtOnceAndLeavesTheListOnTheNextWalk) {
    entity->AddComponent(new A(journal, "a"));
    auto* b = new B(journal, "b");
    entity->AddComponent(b);
    entity->AddComponent(new C(journal, "c"));
    Game::Entity::EntityComponentRef<B> ref(b);

    entity->RemoveComponent(B::UniqueId());
    EXPECT_FALSE(entity->ContainComponent(B::UniqueId()));
    EXPECT_EQ(entity->GetComponent(B::UniqueId()), nullptr);
    // Reading b is still allowed here. The removed component stays alive until a walk drops its
    // node, which is also why the ref below still resolves while the lookups by ID already fail.
    EXPECT_FALSE(b->Available());
    EXPECT_EQ(b->OwnerEntity(), nullptr);
    EXPECT_EQ(entity->ComponentNodeCount(), 3);
    EXPECT_EQ(ref.get(), b);

    journal.lines.clear();
    // This walk frees b, so the raw pointer must not be used from here on. The ref notices the
    // destruction and turns null.
    Update();
    EXPECT_EQ(journal.Only(".update"), (std::vector<std::string>{"a.update", "c.update"}));
    EXPECT_EQ(entity->ComponentNodeCount(), 2);
    EXPECT_EQ(journal.destroyed, 1);
    EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(GameEntityLogicTest, RemovalDuringTheWalkSkipsTheRemovedOneInThatWalk) {
    auto* a = new A(journal, "a");
    entity->AddComponent(a);
    entity->AddComponent(new B(journal, "b"));
    entity->AddComponent(new C(journal, "c"));
    a->onUpdate = [&] { a->RemoveEntityComponent(B::UniqueId()); };
    journal.lines.clear();
    Update();
    // The detach line stands between the two updates because removal calls OnComponentDetach at
    // once, inside a's update. The walk then reaches b's node, drops it without calling it, and
    // goes on to c, leaving two nodes.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.update", "b.detach", "c.update"}));
    EXPECT_EQ(entity->ComponentNodeCount(), 2);
}

TEST_F(GameEntityLogicTest, RemoveSelfDetachesOnlyWhileAttached) {
    auto* a = new A(journal, "a");
    entity->AddComponent(a);
    // The component removes itself while its own closure is running, so it has to live at least
    // until that call returns. A removal that freed it on the spot would destroy the closure in
    // mid-run.
    a->onUpdate = [&] { a->RemoveSelf(); };
    Update();
    EXPECT_FALSE(entity->ContainComponent(A::UniqueId()));
    EXPECT_EQ(journal.Only(".detach").size(), 1u);
}

TEST_F(GameEntityLogicTest, AStaleObjectDoesNotRemoveItsSuccessorOfTheSameClass) {
    auto* first = new A(journal, "first");
    entity->AddComponent(first);
    entity->RemoveComponent(first);
    auto* second = new A(journal, "second");
    entity->AddComponent(second); // the ID is free again; `first` waits in the list for the walk
    // Both objects carry the same ID, so removal by pointer has to compare the object as well. If
    // it looked at the ID alone, this second removal of `first` would throw out `second`. The
    // pointer is still valid because no walk has run since the first removal.
    entity->RemoveComponent(first);
    EXPECT_TRUE(entity->ContainComponent(A::UniqueId()));
    journal.lines.clear();
    Update();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"second.update"}));
}

// The entity owns a component from the moment it is handed over, even when the add throws. The
// rejected one is destroyed by the entity, so a caller that catches the exception must not delete
// it. It is refused before its attach call, which is why only "first.attach" is logged.
TEST_F(GameEntityLogicTest, ADuplicateIdIsRejectedAndTheFirstStays) {
    auto* first = new A(journal, "first");
    entity->AddComponent(first);
    try {
        entity->AddComponent(new A(journal, "second"));
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()),
                  "An item with the same key has already been added. Key: " + std::to_string(A::UniqueId()));
    }
    EXPECT_EQ(entity->GetComponent(A::UniqueId()), first);
    EXPECT_EQ(entity->ComponentNodeCount(), 1);
    EXPECT_EQ(journal.destroyed, 1);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"first.attach"}));
}

TEST_F(GameEntityLogicTest, AComponentStillInAListCannotBeAddedAgain) {
    auto* a = new A(journal, "a");
    entity->AddComponent(a);
    entity->RemoveComponent(a);
    // A second node for the same object would mean two owners and a double delete. The rejection
    // also has to leave the object alone, unlike the one for a duplicate ID, because the old node
    // still owns it and will free it.
    EXPECT_THROW(entity->AddComponent(a), std::invalid_argument);
    Update(); // the walk drops it; nothing was freed twice
    EXPECT_EQ(journal.destroyed, 1);
}

// Membership of Framework's fixed set, step by step. Steps: "attach" (a component asking for the
// physics-step call), "attach2" (a second one), "remove" / "remove2", "update" (the per-frame
// update), "fixed" (Framework's fixed pass). After each step: whether the entity is in the set, and
// the physics-step calls made so far.
TEST_F(GameEntityLogicTest, FixedSetJoinAndLeaveTiming) {
    struct Step {
        std::string action;
        bool inSet;
        int fixedCalls;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // In the first case the fixed pass before the update makes no call, because the framework does
    // not know the entity yet; the update joins it, and the next pass brings the count to 1. In
    // the second case b needs no further update, since the entity is already a member, so one pass
    // calls both and the count is 2. In the third case the fixed pass drops a's node without
    // calling it, but the entity remains a member until the next update finds that nobody asks any
    // more.
    const std::vector<Case> cases = {
        {"joins at the next per-frame update, not at once",
         {{"attach", false, 0}, {"fixed", false, 0}, {"update", true, 0}, {"fixed", true, 1}}},
        {"a second component is called at once when the entity is already in",
         {{"attach", false, 0}, {"update", true, 0}, {"attach2", true, 0}, {"fixed", true, 2}}},
        {"dropped by the fixed walk: leaves at the following per-frame update",
         {{"attach", false, 0},
          {"update", true, 0},
          {"remove", true, 0},
          {"fixed", true, 0},
          {"update", false, 0},
          {"fixed", false, 0}}},
        {"dropped by the per-frame walk: leaves in that very update",
         {{"attach", false, 0}, {"update", true, 0}, {"remove", true, 0}, {"update", false, 0}}},
        {"stays while another component still asks",
         {{"attach", false, 0},
          {"attach2", false, 0},
          {"update", true, 0},
          {"remove", true, 0},
          {"update", true, 0},
          {"fixed", true, 1}}},
        {"a removed component is never called, even before its node is dropped",
         {{"attach", false, 0},
          {"attach2", false, 0},
          {"update", true, 0},
          {"remove2", true, 0},
          {"fixed", true, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal j;
        // The fixture's own pointer is replaced because Update and InFixedSet work on that member.
        // Each case thus starts with an entity that is in neither set and has no nodes left over.
        entity = MakeEntity("Fixed");
        int fixedCalls = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.action);
            if (step.action == "attach") {
                entity->AddComponent(FixedProbe<A>(j, "a", fixedCalls));
            } else if (step.action == "attach2") {
                entity->AddComponent(FixedProbe<B>(j, "b", fixedCalls));
            } else if (step.action == "remove") {
                entity->RemoveComponent(A::UniqueId());
            } else if (step.action == "remove2") {
                entity->RemoveComponent(B::UniqueId());
            } else if (step.action == "update") {
                Update();
            } else if (step.action == "fixed") {
                framework->RunFixedPass();
            }
            EXPECT_EQ(InFixedSet(), step.inSet);
            // The entity's own flag and the framework's set record the same fact in two places, so
            // they are compared after each step and may not drift apart.
            EXPECT_EQ(entity->FixedUpdateEnabled(), step.inSet);
            EXPECT_EQ(fixedCalls, step.fixedCalls);
        }
        // These probes ask for the physics-step call only, so joining the fixed set must not pull
        // the entity into the late set as well.
        EXPECT_FALSE(InLateSet());
        // Hiding frees the remaining probes while the journal and the counter they refer to are
        // still in scope. It also takes the entity out of the fixed set, so later passes do not
        // reach it.
        entity->OnHide(false, {});
    }
}

// The needs are recomputed from attached components only: a removed one that the walk has already
// passed still sits in the list, but no longer asks for anything.
TEST_F(GameEntityLogicTest, RemovedComponentsStillInTheListDoNotKeepTheEntityInTheSets) {
    auto* a = new A(journal, "a");
    a->needFixed = true;
    a->needLate = true;
    auto* b = new B(journal, "b");
    entity->AddComponent(a);
    entity->AddComponent(b);
    Update();
    // Without these two checks, the later expectations that the entity is in neither set would
    // also hold if it had never joined.
    ASSERT_TRUE(InFixedSet());
    ASSERT_TRUE(InLateSet());
    // b, behind a, swaps a for a plain component: the set changed, a's node waits for the next walk.
    b->onUpdate = [&] {
        b->RemoveEntityComponent(A::UniqueId());
        b->AddEntityComponent(new C(journal, "c"));
        b->onUpdate = nullptr; // last: this destroys the running closure
    };
    Update();
    // The walk had already called a when b removed it, so the nodes are now a (detached), b and c.
    // The needs of b and c are both false, and a no longer counts, so the entity leaves both sets
    // in this same update. The next walk drops a's node and two remain.
    EXPECT_EQ(entity->ComponentNodeCount(), 3);
    EXPECT_FALSE(InFixedSet());
    EXPECT_FALSE(InLateSet());
    Update();
    EXPECT_EQ(entity->ComponentNodeCount(), 2);
}

TEST_F(GameEntityLogicTest, LateAndFixedPassesCallOnlyTheComponentsThatAskForThem) {
    auto* a = new A(journal, "a");
    auto* b = new B(journal, "b");
    auto* c = new C(journal, "c");
    a->needLate = true;
    b->needFixed = true;
    entity->AddComponent(a);
    entity->AddComponent(b);
    entity->AddComponent(c);
    Update();
    EXPECT_TRUE(InLateSet());
    EXPECT_TRUE(InFixedSet());
    journal.lines.clear();
    framework->RunFixedPass();
    framework->RunLatePass();
    // The order comes from the two passes being run fixed first, not from the list. c asks for
    // neither call, so it stays silent in both even though its entity is in both sets.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"b.fixed", "a.late"}));
}

TEST_F(GameEntityLogicTest, TheLateSetIsLeftWhenTheLastLateComponentGoes) {
    auto* a = new A(journal, "a");
    a->needLate = true;
    entity->AddComponent(a);
    EXPECT_FALSE(InLateSet());
    Update();
    EXPECT_TRUE(InLateSet());
    // Once the late pass has dropped the node, a is gone, so the pointer is not used again after
    // this call.
    entity->RemoveComponent(a);
    framework->RunLatePass(); // drops the node; membership changes only in the per-frame update
    EXPECT_TRUE(InLateSet());
    // No component is left to call, yet the update still has to settle membership. An early return
    // for an empty list would leave the entity in the late set.
    Update();
    EXPECT_FALSE(InLateSet());
}

TEST_F(GameEntityLogicTest, HidingDetachesEachAvailableComponentOnceAndLeavesBothSets) {
    auto* a = new A(journal, "a");
    auto* b = new B(journal, "b");
    a->needLate = true;
    b->needFixed = true;
    entity->AddComponent(a);
    entity->AddComponent(b);
    entity->AddComponent(new C(journal, "c"));
    Update();
    entity->RemoveComponent(C::UniqueId()); // detached already, still in the list
    ASSERT_TRUE(InLateSet());
    ASSERT_TRUE(InFixedSet());
    auto* elsewhere = engine::GameObject::Create("Elsewhere");
    // The entity is moved under another parent first, so the check after hiding proves that it was
    // really put back under its original one.
    entity->CachedTransform()->SetParent(elsewhere->transform());
    journal.lines.clear();

    entity->OnHide(false, {});

    // c got its detach line when it was removed, before the journal was cleared, so hiding must
    // not detach it again. It was still in the list, though, so it is freed with the others and
    // three probes are destroyed.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.detach", "b.detach"}));
    EXPECT_EQ(journal.destroyed, 3);
    EXPECT_FALSE(InLateSet());
    EXPECT_FALSE(InFixedSet());
    EXPECT_FALSE(entity->Available());
    EXPECT_FALSE(entity->Visible());
    EXPECT_EQ(entity->CachedTransform()->parent(), entity->OriginalTransform());
    EXPECT_EQ(entity->ComponentNodeCount(), 0);

    // Shown again, it starts with no components.
    entity->OnShow({});
    EXPECT_FALSE(entity->ContainComponent(A::UniqueId()));
    entity->AddComponent(new A(journal, "again"));
    EXPECT_TRUE(entity->ContainComponent(A::UniqueId()));
    EXPECT_EQ(entity->ComponentNodeCount(), 1);
}

TEST_F(GameEntityLogicTest, HidingFromInsideAComponentStopsTheWalk) {
    auto* a = new A(journal, "a");
    entity->AddComponent(a);
    entity->AddComponent(new B(journal, "b"));
    // Hiding empties the list that the walk is standing on, so the walk has to stop there and not
    // look for a next node. The journal shows this: b gets a detach but no update, and both probes
    // are gone when Update returns.
    a->onUpdate = [&] { entity->OnHide(false, {}); };
    journal.lines.clear();
    Update();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.update", "a.detach", "b.detach"}));
    EXPECT_EQ(journal.destroyed, 2);
}

TEST_F(GameEntityLogicTest, RemoveAllComponentsExceptKeepsTheListedOnes) {
    entity->AddComponent(new A(journal, "a"));
    entity->AddComponent(new B(journal, "b"));
    entity->AddComponent(new C(journal, "c"));
    journal.lines.clear();
    // The list holds the IDs to keep, not the ones to remove. An empty list therefore keeps
    // nothing.
    entity->RemoveAllComponentsExcept({B::UniqueId()});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.detach", "c.detach"}));
    EXPECT_TRUE(entity->ContainComponent(B::UniqueId()));
    EXPECT_FALSE(entity->ContainComponent(A::UniqueId()));
}

TEST_F(GameEntityLogicTest, ShutdownHideOnlyReleasesNativeArrays) {
    auto* a = new A(journal, "a");
    entity->AddComponent(a);
    auto array = entity->GetNativeArray<math::Vector3>(4);
    // With true the hide stops short of the usual clean-up: components stay attached, get no
    // detach call, and the entity remains available. Only the native memory has to go.
    entity->OnHide(true, {});
    // The entity handed the array out but remains responsible for releasing it, and the test's
    // handle sees the release.
    EXPECT_FALSE(array.IsCreated());
    EXPECT_TRUE(entity->Available());
    EXPECT_TRUE(a->Available());
    EXPECT_TRUE(journal.Only(".detach").empty());
}

// A component class that lives in the reference pool.
class PooledProbe final : public EntityComponentBase, public fw::IReference {
public:
    static int UniqueId() { return Game::UniqueIdGenerator::Of<PooledProbe>(); }
    int ID() const override { return UniqueId(); }
    // Counts calls and resets nothing, so the number survives reuse from the pool. That is why the
    // test below compares with a value read beforehand and not with 1.
    void Clear() override { ++clears; }
    int clears = 0;
};

TEST_F(GameEntityLogicTest, PooledComponentsGoBackToTheReferencePool) {
    struct Case {
        const char* name;
        // Hands the pooled component to the entity and makes the entity let go of it.
        std::function<void(TestEntity&, PooledProbe*)> addAndLetGo;
    };
    // Each entry ends the entity's ownership by a different route, and each must return the object
    // to the pool exactly once. The last two never attach it at all: one entity is hidden and the
    // other already has a component with that ID.
    const std::vector<Case> cases = {
        {"dropped by the walk after removal",
         [](TestEntity& e, PooledProbe* p) {
             e.AddComponent(p);
             e.RemoveComponent(PooledProbe::UniqueId());
             e.OnUpdate(0.02f, 0.02f);
         }},
        {"hidden entity",
         [](TestEntity& e, PooledProbe* p) {
             e.AddComponent(p);
             e.OnHide(false, {});
         }},
        {"removed with all components",
         [](TestEntity& e, PooledProbe* p) {
             e.AddComponent(p);
             e.RemoveAllComponents();
         }},
        {"given to an entity that is not shown",
         [](TestEntity& e, PooledProbe* p) {
             e.OnHide(false, {});
             e.AddComponent(p);
         }},
        {"rejected as a duplicate",
         [](TestEntity& e, PooledProbe* p) {
             e.AddComponent(new PooledProbe()); // a plain one holds the ID
             EXPECT_THROW(e.AddComponent(p), std::invalid_argument);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEntity* e = MakeEntity("Pooled");
        auto* p = fw::ReferencePool::Acquire<PooledProbe>();
        // The mark belongs to the object acquired from the pool. The plain one in the duplicate
        // case is made with new and goes without it.
        p->SetIsCreatedFromReferencePool(true);
        const int clearsBefore = p->clears;
        // Read after Acquire, so the count includes p. If nothing else is borrowed it is 1 here
        // and must be 0 once the entity has let go.
        const int using_ = fw::ReferencePool::GetInfo<PooledProbe>().usingReferenceCount;
        c.addAndLetGo(*e, p);
        EXPECT_EQ(fw::ReferencePool::GetInfo<PooledProbe>().usingReferenceCount, using_ - 1);
        EXPECT_EQ(p->clears, clearsBefore + 1); // still alive: it waits in the pool
        // Only the duplicate case still has a component at this point, the plain one that held the
        // ID.
        e->RemoveAllComponents();
    }
}

// Forwarders of a component that has no owner any more do nothing, and what they were handed is let
// go of instead of leaking.
TEST_F(GameEntityLogicTest, ADetachedComponentsForwardersDoNothing) {
    struct Ping final : fw::GameEventArgs {
        int Id() const override { return 901; }
        void Clear() override {}
    };
    auto* a = new A(journal, "a");
    entity->AddComponent(a);
    // No walk runs after this removal, so a is detached but still alive, and its forwarders can be
    // called for the rest of the test.
    entity->RemoveComponent(a);
    ASSERT_EQ(a->OwnerEntity(), nullptr);
    a->AddEntityComponent(new B(journal, "b"));
    EXPECT_FALSE(entity->ContainComponent(B::UniqueId()));
    // The one destroyed probe is b, not a. With no owner to pass it to, the forwarder destroys it.
    EXPECT_EQ(journal.destroyed, 1);
    const int releases = fw::ReferencePool::GetInfo<Ping>().releaseReferenceCount;
    a->FireInnerEvent(a, new Ping());
    // The event was made with plain new, yet it is counted as released to the pool. The sender
    // gives it away by firing it, whether or not an entity is there to deliver it.
    EXPECT_EQ(fw::ReferencePool::GetInfo<Ping>().releaseReferenceCount, releases + 1);
    EXPECT_FALSE(a->IsEntityContainComponent(A::UniqueId()));
    EXPECT_EQ(a->GetEntityComponent(A::UniqueId()), nullptr);
    EXPECT_EQ(a->OwnerTransform(), nullptr);
}

TEST_F(GameEntityLogicTest, TheInnerChannelDeliversAtOnceBetweenComponents) {
    struct Ping final : fw::GameEventArgs {
        int Id() const override { return 900; }
        void Clear() override {}
    };
    struct Listener {
        int calls = 0;
        void On(const void*, fw::GameEventArgs&) { ++calls; }
    } first, second;
    auto* a = new A(journal, "a");
    entity->AddComponent(a);
    a->SubscribeInnerEvent(900, fw::GameEventHandler::Bind<&Listener::On>(&first));
    a->SubscribeInnerEvent(900, fw::GameEventHandler::Bind<&Listener::On>(&second));
    a->FireInnerEvent(a, new Ping());
    // No update runs between firing and this check, so the handlers must have been called inside
    // FireInnerEvent itself.
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    // A newly bound handler equals an earlier one with the same method and object. That makes this
    // subscription a duplicate, and it is also why the unsubscription below finds its match
    // without a stored handler.
    EXPECT_THROW(a->SubscribeInnerEvent(900, fw::GameEventHandler::Bind<&Listener::On>(&first)),
                 fw::FrameworkException);
    a->UnSubscribeInnerEvent(900, fw::GameEventHandler::Bind<&Listener::On>(&first));
    // No handler is fine on this channel.
    a->FireInnerEvent(a, new Ping());
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 2);
}

TEST_F(GameEntityLogicTest, ComponentCompareSortsByDescendingPriority) {
    A low(journal, "low");
    B high(journal, "high");
    low.priority = 2;
    high.priority = 7;
    // The result is the second priority minus the first: 7 - 2 = 5, and -5 with the arguments
    // swapped. A positive value conventionally places the first argument later, so higher
    // priorities sort first. The entity's walk goes the other way, with lower values first, so
    // this comparison cannot stand in for the walk order.
    EXPECT_EQ(Game::Entity::GameEntityLogic::ComponentCompare(low, high), 5);
    EXPECT_EQ(Game::Entity::GameEntityLogic::ComponentCompare(high, low), -5);
}

TEST_F(GameEntityLogicTest, ADestroyedEntityLeavesFrameworksSets) {
    auto* a = new A(journal, "a");
    a->needFixed = true;
    a->needLate = true;
    entity->AddComponent(a);
    Update();
    ASSERT_EQ(framework->FixedUpdateEntityCount(), 1);
    // The entity is destroyed without being hidden first, so its destruction has to take it out of
    // both sets. Otherwise the next pass would call into a dead object. The fixture's entity
    // pointer is dangling from here on and is not used again.
    engine::Object::DestroyImmediate(entity->gameObject());
    EXPECT_EQ(framework->FixedUpdateEntityCount(), 0);
    EXPECT_EQ(framework->LateUpdateEntityCount(), 0);
    EXPECT_EQ(journal.destroyed, 1);
    EXPECT_NO_THROW(framework->RunFixedPass());
}

} // namespace
} // namespace entity_test
