/*
 * Drives the system registry in the scene of GameCoreFixture with probe systems that journal their
 * events and count their live objects. Tests create systems, hook callbacks into update, disable
 * or deletion, clear the journal, then run a frame or shut the registry down. The journal shows
 * the order of calls and the counters show when objects were deleted. The counters are static and
 * outlive a test, so they are compared with a value taken earlier. Removal ends a registration at
 * once, while the object and its node are dropped later by a pass or a shutdown.
 */
#include "game/core/SystemEntry.h"
#include "game/core/Framework.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "tests/game/core/GameCoreFixture.h"
#include "tests/game/core/ProbeSystem.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using Game::SystemBase;
using Game::SystemEntry;
using GameTest::journal;

namespace {

// ProbeSystem is a template over the class, so each of these has its own `alive` counter and its
// own id.
GR_PROBE_SYSTEM(FirstSystem);
GR_PROBE_SYSTEM(SecondSystem);
GR_PROBE_SYSTEM(ThirdSystem);

// Field defaults, then registration and OnEnable, then the rest of the set-up.
class QueueSystem final : public GameTest::ProbeSystem<QueueSystem> {
    friend class Game::SystemBase;
    explicit QueueSystem(int capacity) : queueCapacity(capacity) {}

    void OnEnable() override {
        // The base writes "enable" first, so the journal shows the plain event before the line
        // with the details.
        ProbeSystem::OnEnable();
        // Get() returning this object proves that registration came before OnEnable, and the
        // capacity proves that the constructor had finished.
        Write("enable sees capacity " + std::to_string(queueCapacity) +
              (Get() == this ? ", registered" : ""));
    }
    void OnCreated() override { Write("created"); }

    int queueCapacity;
};

// Does all its work while being enabled and removes itself there, like the race restart request.
class OneShotSystem final : public GameTest::ProbeSystem<OneShotSystem> {
    friend class Game::SystemBase;
    OneShotSystem() = default;

    void OnEnable() override {
        // Has to come before RemoveSelf, which runs OnDisable on the spot; the other way round the
        // journal would show "disable" before "enable".
        ProbeSystem::OnEnable();
        RemoveSelf();
    }
    // Must not show up in the journal: set-up stops once the system has removed itself.
    void OnCreated() override { Write("created"); }
};

// Runs at the priority it is given.
class RankedSystem final : public GameTest::ProbeSystem<RankedSystem> {
    friend class Game::SystemBase;
    // Set in the constructor because the place in the update order is decided when the system is
    // registered.
    explicit RankedSystem(int p) { priority = p; }
};

class SystemEntryTest : public GameTest::GameCoreFixture {};

TEST_F(SystemEntryTest, SystemsRunInCreationOrderAndOneCreatedDuringThePassRunsInIt) {
    auto* first = SystemBase::Create<FirstSystem>();
    SystemBase::Create<SecondSystem>();
    first->onUpdate = [](FirstSystem& self) {
        // `updates` is raised before the callback runs, so it is 1 in the first frame. Without the
        // check the second frame would create a duplicate and throw.
        if (self.updates == 1) SystemBase::Create<ThirdSystem>();
    };
    journal.clear();
    RunFrame();
    // ThirdSystem is enabled in the middle of FirstSystem's update and linked behind SecondSystem.
    // The pass has not got there yet, so it still reaches the new system in this frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"FirstSystem.update", "ThirdSystem.enable",
                                                 "SecondSystem.update", "ThirdSystem.update"}));
    journal.clear();
    RunFrame();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"FirstSystem.update", "SecondSystem.update", "ThirdSystem.update"}));
}

TEST_F(SystemEntryTest, CreationSetsFieldDefaultsThenRegistersAndEnablesThenFinishes) {
    auto* queue = SystemBase::Create<QueueSystem>(8);
    // The journal was cleared at the end of SetUp, so these three entries come from the creation
    // alone.
    EXPECT_EQ(journal, (std::vector<std::string>{"QueueSystem.enable",
                                                 "QueueSystem.enable sees capacity 8, registered",
                                                 "QueueSystem.created"}));
    EXPECT_EQ(QueueSystem::Get(), queue);
    EXPECT_TRUE(queue->Available());
    EXPECT_EQ(queue->Priority(), Game::SystemPriority::Common);
}

TEST_F(SystemEntryTest, ASystemThatRemovesItselfWhileBeingEnabledGetsNoFurtherSetUpAndIsDropped) {
    const int aliveBefore = OneShotSystem::alive;
    SystemBase::Create<OneShotSystem>();
    EXPECT_EQ(journal, (std::vector<std::string>{"OneShotSystem.enable", "OneShotSystem.disable"}));
    EXPECT_EQ(OneShotSystem::Get(), nullptr);
    // Removal left the node linked; this pass drops it and deletes the object.
    RunFrame();
    EXPECT_EQ(OneShotSystem::alive, aliveBefore);
    EXPECT_EQ(entry->LinkedSystemCount(), 0);
    SystemBase::Create<OneShotSystem>(); // and it can be asked for again
    // Not cleared in between: two entries from the first creation and two from the second.
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(SystemEntryTest, ASystemThatRemovesItselfInItsUpdateIsNotCalledAgain) {
    auto* first = SystemBase::Create<FirstSystem>();
    SystemBase::Create<SecondSystem>();
    bool gotNullRightAfter = false;
    first->onUpdate = [&](FirstSystem& self) {
        self.RemoveSelf();
        // The lookup fails as soon as RemoveSelf returns, although the object is still in the
        // middle of its update.
        gotNullRightAfter = FirstSystem::Get() == nullptr;
        self.Write("still here"); // the object lives on until the next pass drops its node
    };
    const int aliveBefore = FirstSystem::alive;
    journal.clear();
    RunFrame();
    EXPECT_TRUE(gotNullRightAfter);
    EXPECT_EQ(journal, (std::vector<std::string>{"FirstSystem.update", "FirstSystem.disable",
                                                 "FirstSystem.still here", "SecondSystem.update"}));
    // Still alive and still linked after the frame, as its node was the one being run. The next
    // pass meets it again, skips its update and deletes it.
    EXPECT_EQ(FirstSystem::alive, aliveBefore);
    EXPECT_EQ(entry->LinkedSystemCount(), 2);

    journal.clear();
    RunFrame();
    EXPECT_EQ(journal, std::vector<std::string>{"SecondSystem.update"});
    EXPECT_EQ(FirstSystem::alive, aliveBefore - 1);
    EXPECT_EQ(entry->LinkedSystemCount(), 1);
}

TEST_F(SystemEntryTest, ASystemRemovedByAnEarlierOneInThePassIsSkipped) {
    auto* first = SystemBase::Create<FirstSystem>();
    SystemBase::Create<SecondSystem>();
    SystemBase::Create<ThirdSystem>();
    first->onUpdate = [](FirstSystem&) { SystemEntry::RemoveSystem(SecondSystem::UniqueId()); };
    journal.clear();
    RunFrame();
    // SecondSystem is disabled inside FirstSystem's update. Its node lies ahead of the pass, so it
    // is dropped in this same frame, unlike a system that removes itself.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"FirstSystem.update", "SecondSystem.disable", "ThirdSystem.update"}));
    EXPECT_EQ(entry->LinkedSystemCount(), 2); // unlinked when the pass reached it
}

TEST_F(SystemEntryTest, ADuplicateIsRejectedWithTheClassNameAndTheFirstStays) {
    auto* first = SystemBase::Create<FirstSystem>();
    const int aliveBefore = FirstSystem::alive;
    try {
        // Building the second object raises `alive` and rejecting it has to lower it again, or the
        // check below sees a leak.
        SystemBase::Create<FirstSystem>();
        FAIL() << "duplicate accepted";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "重复添加System. type FirstSystem");
    }
    EXPECT_EQ(FirstSystem::alive, aliveBefore); // the rejected object is gone
    EXPECT_EQ(FirstSystem::Get(), first);
    // The rejected attempt must not enable the registered system a second time.
    EXPECT_EQ(first->enables, 1);
    EXPECT_EQ(entry->LinkedSystemCount(), 1);
    RunFrame();
    EXPECT_EQ(first->updates, 1);
}

TEST_F(SystemEntryTest, RemovingTwiceDoesNothingTheSecondTime) {
    auto* first = SystemBase::Create<FirstSystem>();
    // No frame runs in this test, so the removed object is not deleted yet and `first` can still
    // be used below.
    SystemEntry::RemoveSystem(FirstSystem::UniqueId());
    SystemEntry::RemoveSystem(FirstSystem::UniqueId());
    SystemEntry::RemoveSystem(first); // through the object, also nothing
    EXPECT_EQ(first->disables, 1);
    EXPECT_FALSE(SystemEntry::ContainSystem(FirstSystem::UniqueId()));
    EXPECT_EQ(SystemEntry::GetSystem(FirstSystem::UniqueId()), nullptr);
}

TEST_F(SystemEntryTest, ARemovedSystemsClassRegistersAgainUnderTheSameId) {
    auto* old = SystemBase::Create<FirstSystem>();
    const int id = old->ID();
    old->RemoveSelf();
    auto* renewed = SystemBase::Create<FirstSystem>(); // before any pass: the old node is still linked
    // The old object has not been deleted, so its address cannot have been reused and the
    // comparison means something.
    EXPECT_NE(renewed, old);
    EXPECT_EQ(renewed->ID(), id);
    EXPECT_EQ(FirstSystem::Get(), renewed);
    // Two nodes are linked but one system is registered: the removed one waits for the pass.
    EXPECT_EQ(entry->LinkedSystemCount(), 2);
    // Counts both objects, so dropping the old one gives one less.
    const int aliveBefore = FirstSystem::alive;
    RunFrame();
    EXPECT_EQ(renewed->updates, 1);
    EXPECT_EQ(FirstSystem::alive, aliveBefore - 1); // the old one was dropped by the pass
    EXPECT_EQ(entry->LinkedSystemCount(), 1);
}

TEST_F(SystemEntryTest, ClassIdsAreStableAndDistinct) {
    EXPECT_EQ(FirstSystem::UniqueId(), FirstSystem::UniqueId());
    EXPECT_NE(FirstSystem::UniqueId(), SecondSystem::UniqueId());
    EXPECT_NE(SecondSystem::UniqueId(), ThirdSystem::UniqueId());
    auto* first = SystemBase::Create<FirstSystem>();
    // The id belongs to the class and not to the object, which is why it can be asked for without
    // creating a system.
    EXPECT_EQ(first->ID(), FirstSystem::UniqueId());
    // Get() answers only for its own class.
    EXPECT_EQ(SecondSystem::Get(), nullptr);
}

TEST_F(SystemEntryTest, PriorityOrdersTheUpdateAndEqualPrioritiesKeepRegistrationOrder) {
    struct Case {
        const char* name;
        std::vector<int> creation; // -1: a Common FirstSystem / SecondSystem in turn; else RankedSystem
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"lower priority created last runs first",
         {-1, -1, 0},
         {"RankedSystem.update", "FirstSystem.update", "SecondSystem.update"}},
        {"higher priority goes behind the commons",
         {2, -1, -1},
         {"FirstSystem.update", "SecondSystem.update", "RankedSystem.update"}},
        {"equal priority keeps registration order",
         {-1, 1, -1},
         {"FirstSystem.update", "RankedSystem.update", "SecondSystem.update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One test body gets one fixture, so each case restarts the scene by hand to begin with an
        // empty registry.
        TearDown();
        SetUp();
        int commons = 0;
        // For {-1, 1, -1} this creates FirstSystem, RankedSystem(1) and SecondSystem. They run in
        // that order because 1 equals the common priority, while 0 goes ahead of it and 2 behind
        // it.
        for (int p : c.creation) {
            if (p >= 0)
                SystemBase::Create<RankedSystem>(p);
            else if (commons++ == 0)
                SystemBase::Create<FirstSystem>();
            else
                SystemBase::Create<SecondSystem>();
        }
        // Drops the "enable" entries of the creations, leaving the updates to compare.
        journal.clear();
        RunFrame();
        EXPECT_EQ(journal, c.expected);
    }
}

TEST_F(SystemEntryTest, ShutdownDisablesEveryAvailableSystemAndResetsTheTimeScale) {
    SystemBase::Create<FirstSystem>();
    SystemBase::Create<SecondSystem>();
    auto* third = SystemBase::Create<ThirdSystem>();
    third->RemoveSelf(); // already disabled: not disabled again
    // The time scale is global, so a slow motion left on by a system would outlast the shutdown if
    // it were not set back.
    engine::Time::SetTimeScale(0.2f);
    const int firstAlive = FirstSystem::alive;
    journal.clear();
    // Deactivating the registry's object is what shuts it down; the component itself stays and can
    // be asked for its count.
    entryObject->SetActive(false);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"FirstSystem.disable", "SecondSystem.disable"}));
    EXPECT_EQ(FirstSystem::Get(), nullptr);
    // Unlike a single removal, a shutdown unlinks and deletes right away, with no further pass.
    EXPECT_EQ(entry->LinkedSystemCount(), 0);
    EXPECT_EQ(FirstSystem::alive, firstAlive - 1);
    // A second shutdown (the object's destruction) finds nothing left.
    journal.clear();
    engine::Object::Destroy(entryObject);
    // Runs the frame in which the requested destruction takes effect.
    RunFrame();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(SystemEntry::Instance(), nullptr);
}

TEST_F(SystemEntryTest, ShutdownWhileQuittingResetsTheTimeScaleAndDisablesNothing) {
    SystemBase::Create<FirstSystem>();
    auto* second = SystemBase::Create<SecondSystem>();
    // Systems are dropped in list order; one dropped later must not reach those already deleted.
    bool secondFoundFirst = true;
    // Called from SecondSystem's destructor, when FirstSystem is already deleted. Get must answer
    // null there and not return a dangling pointer.
    second->onDelete = [&](SecondSystem&) { secondFoundFirst = FirstSystem::Get() != nullptr; };
    RunFrame(); // the framework object has started
    engine::Time::SetTimeScale(0.2f);
    const int aliveBefore = FirstSystem::alive;
    // From here on the registry skips OnDisable, but still resets the time scale and deletes its
    // systems.
    engine::Application::NotifyQuitting();
    EXPECT_TRUE(Game::Framework::IsApplicationQuitting());
    journal.clear();
    engine::Object::DestroyImmediate(entryObject);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The message is built only when the check fails, so front() is not called on an empty
    // journal.
    EXPECT_TRUE(journal.empty()) << journal.front();
    EXPECT_EQ(FirstSystem::alive, aliveBefore - 1); // dropped with the registry, without OnDisable
    EXPECT_FALSE(secondFoundFirst);
    EXPECT_EQ(SystemEntry::GetSystem(FirstSystem::UniqueId()), nullptr);
}

TEST_F(SystemEntryTest, SystemsGetTheScaledAndTheUnscaledFrameTime) {
    auto* first = SystemBase::Create<FirstSystem>();
    engine::Time::SetTimeScale(0.5f);
    // A frame of 0.1 s at scale 0.5 gives 0.05 s of scaled time, while the second argument stays
    // at 0.1 s.
    engine::PlayerLoop::RunFrame(0.1f);
    EXPECT_FLOAT_EQ(first->elapse, 0.05f);
    EXPECT_FLOAT_EQ(first->realElapse, 0.1f);
}

// DestroyImmediate of the registry's object from a system's update: the system keeps running to
// the end of its call, the others are not updated, and everything is deleted once the pass is over.
TEST_F(SystemEntryTest, TheRegistryDestroyedFromInsideThePassLetsTheRunningSystemFinish) {
    struct Case {
        const char* name;
        bool quitting;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"while running",
         false,
         {"FirstSystem.update", "FirstSystem.disable", "SecondSystem.disable", "FirstSystem.still alive"}},
        {"while quitting", true, {"FirstSystem.update", "FirstSystem.still alive"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto* first = SystemBase::Create<FirstSystem>();
        SystemBase::Create<SecondSystem>();
        if (c.quitting) engine::Application::NotifyQuitting();
        const int firstAlive = FirstSystem::alive;
        const int secondAlive = SecondSystem::alive;
        // The callable is stored in the system itself, so deleting the system here would also
        // destroy the captures in use.
        first->onUpdate = [this, firstAlive](FirstSystem& self) {
            // Takes effect inside the call: the disables are journalled before the line that
            // follows, and when quitting there are none.
            engine::Object::DestroyImmediate(entryObject);
            EXPECT_EQ(FirstSystem::Get(), nullptr);
            // Reads the static counter, so the check does not depend on the object it asks about.
            self.Write(FirstSystem::alive == firstAlive ? "still alive" : "deleted under its own update");
        };
        journal.clear();
        RunFrame();
        EXPECT_EQ(journal, c.expected);
        EXPECT_EQ(SystemEntry::Instance(), nullptr);
        // Checked after the frame: the deletion put off during the pass has been made up for by
        // its end.
        EXPECT_EQ(FirstSystem::alive, firstAlive - 1);
        EXPECT_EQ(SecondSystem::alive, secondAlive - 1);
    }
}

TEST_F(SystemEntryTest, AShutdownFromInsideThePassStopsItSafely) {
    auto* first = SystemBase::Create<FirstSystem>();
    SystemBase::Create<SecondSystem>();
    first->onUpdate = [this](FirstSystem& self) {
        // The object is deactivated but not destroyed, so `entry` can still be read after the
        // frame.
        entryObject->SetActive(false);
        self.Write("after shutdown"); // must still be alive here
    };
    journal.clear();
    RunFrame();
    // Both systems are disabled within FirstSystem's update. SecondSystem gets no update, although
    // the pass had not reached it yet.
    EXPECT_EQ(journal, (std::vector<std::string>{"FirstSystem.update", "FirstSystem.disable",
                                                 "SecondSystem.disable", "FirstSystem.after shutdown"}));
    EXPECT_EQ(entry->LinkedSystemCount(), 0);
}

// A system whose OnEnable takes the registry down while the system is being created: its object
// deactivated, or destroyed at once.
class ShutsDownWhileEnabledSystem final : public GameTest::ProbeSystem<ShutsDownWhileEnabledSystem> {
public:
    // Static because Create builds the object and enables it in one call, which leaves the test no
    // moment to set a member.
    static inline bool destroy = false;

private:
    friend class Game::SystemBase;
    ShutsDownWhileEnabledSystem() = default;

    void OnEnable() override {
        ProbeSystem::OnEnable();
        // This object is already counted, so any deletion during the shutdown would make the
        // counter fall below this value.
        const int before = alive;
        engine::GameObject* registryObject = SystemEntry::Instance()->gameObject();
        if (destroy)
            engine::Object::DestroyImmediate(registryObject);
        else
            registryObject->SetActive(false);
        Write(alive == before ? "still alive" : "deleted under its own OnEnable");
    }
    // Must not appear in the journal, as the system is gone before set-up could finish.
    void OnCreated() override { Write("created"); }
};

// Whatever a system's OnDisable does to the registry (shut it down, destroy it), the system lives
// until its OnDisable has returned and the registry has finished with it; then everything is
// deleted exactly once.
TEST_F(SystemEntryTest, ASystemOutlivesItsOwnOnDisableWhateverItDoesToTheRegistry) {
    const struct {
        const char* name;
        bool fromThePass;
        bool destroy; // DestroyImmediate rather than SetActive(false)
    } cases[] = {
        {"removed, deactivates the registry", false, false},
        {"removed, destroys the registry", false, true},
        {"removed in its update, deactivates the registry", true, false},
        {"removed in its update, destroys the registry", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Taken before the creation, unlike in most tests here, so a living FirstSystem counts as
        // firstAlive + 1 in the callback.
        const int firstAlive = FirstSystem::alive;
        const int secondAlive = SecondSystem::alive;
        auto* first = SystemBase::Create<FirstSystem>();
        SystemBase::Create<SecondSystem>();
        // ProbeSystem writes "disable" before it runs this callback, so that entry comes ahead of
        // what the shutdown adds.
        first->onDisable = [this, &c, firstAlive](FirstSystem& self) {
            if (c.destroy)
                engine::Object::DestroyImmediate(entryObject);
            else
                entryObject->SetActive(false);
            self.Write(FirstSystem::alive == firstAlive + 1 ? "still alive"
                                                            : "deleted under its own OnDisable");
        };
        // Moves the removal into the pass, so the registry is taken down while it is both updating
        // and removing.
        if (c.fromThePass) first->onUpdate = [](FirstSystem& self) { self.RemoveSelf(); };
        journal.clear();
        if (c.fromThePass)
            RunFrame();
        else
            first->RemoveSelf();
        // The shutdown starts inside FirstSystem's OnDisable. It disables SecondSystem but must
        // not disable FirstSystem again, and then control returns to the callback for the last
        // entry.
        const std::vector<std::string> expected =
            c.fromThePass ? std::vector<std::string>{"FirstSystem.update", "FirstSystem.disable",
                                                     "SecondSystem.disable", "FirstSystem.still alive"}
                          : std::vector<std::string>{"FirstSystem.disable", "SecondSystem.disable",
                                                     "FirstSystem.still alive"};
        EXPECT_EQ(journal, expected);
        EXPECT_EQ(FirstSystem::Get(), nullptr);
        // Gives the loop another frame, in which nothing may be left over. A missing deletion
        // would leave the counter too high and a double one too low.
        RunFrame();
        EXPECT_EQ(FirstSystem::alive, firstAlive);
        EXPECT_EQ(SecondSystem::alive, secondAlive);
    }
}

// Create hands out no pointer to a system that did not survive its own set-up, and gives it no
// OnCreated.
TEST_F(SystemEntryTest, ASystemOutlivesItsOwnOnEnableThatShutsTheRegistryDown) {
    const struct {
        const char* name;
        bool destroy;
        bool quitting; // no OnDisable at all: the registry is simply destroyed
        std::vector<std::string> expected;
    } cases[] = {
        {"deactivated",
         false,
         false,
         {"ShutsDownWhileEnabledSystem.enable", "FirstSystem.disable", "ShutsDownWhileEnabledSystem.disable",
          "ShutsDownWhileEnabledSystem.still alive"}},
        {"destroyed",
         true,
         false,
         {"ShutsDownWhileEnabledSystem.enable", "FirstSystem.disable", "ShutsDownWhileEnabledSystem.disable",
          "ShutsDownWhileEnabledSystem.still alive"}},
        {"destroyed while quitting",
         true,
         true,
         {"ShutsDownWhileEnabledSystem.enable", "ShutsDownWhileEnabledSystem.still alive"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Both counters are taken before the creations, so equality at the end means that nothing
        // survived.
        const int before = ShutsDownWhileEnabledSystem::alive;
        const int firstBefore = FirstSystem::alive;
        SystemBase::Create<FirstSystem>();
        // Comes after FirstSystem is created and before the creation under test, whose OnEnable
        // then meets a quitting application.
        if (c.quitting) engine::Application::NotifyQuitting();
        ShutsDownWhileEnabledSystem::destroy = c.destroy;
        journal.clear();
        // The constructor and OnEnable have both run by now, so null is the caller's sign that the
        // system did not last.
        EXPECT_EQ(SystemBase::Create<ShutsDownWhileEnabledSystem>(), nullptr);
        // The disables follow list order, FirstSystem first, and happen inside the new system's
        // OnEnable, which then goes on to its last entry.
        EXPECT_EQ(journal, c.expected);
        // No frame is run here: the object must be deleted by the time Create returns.
        EXPECT_EQ(ShutsDownWhileEnabledSystem::alive, before);
        // After a destruction `entry` points to a deleted component, so the count is read only
        // where the object was merely deactivated.
        if (!c.destroy) {
            EXPECT_EQ(entry->LinkedSystemCount(), 0);
        }
        EXPECT_EQ(FirstSystem::alive, firstBefore);
    }
    // The flag is static and would otherwise carry over into later uses of the class.
    ShutsDownWhileEnabledSystem::destroy = false;
}

// A system whose OnDisable throws still leaves the registry: it is not updated again, and at a
// shutdown the others are disabled all the same.
TEST_F(SystemEntryTest, AFailingOnDisableStillEndsTheRegistration) {
    auto* first = SystemBase::Create<FirstSystem>();
    auto* second = SystemBase::Create<SecondSystem>();
    SystemBase::Create<ThirdSystem>();
    first->onDisable = [](FirstSystem&) { throw std::runtime_error("save failed"); };
    // On a direct removal the exception reaches the caller, but the registration has ended all the
    // same.
    EXPECT_THROW(first->RemoveSelf(), std::runtime_error);
    EXPECT_EQ(FirstSystem::Get(), nullptr);
    // No pass has run since the removal, so the object still exists. The frame below drops it, and
    // `first` must not be used after that.
    EXPECT_FALSE(first->Available());
    journal.clear();
    RunFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"SecondSystem.update", "ThirdSystem.update"}));

    second->onDisable = [](SecondSystem&) { throw std::runtime_error("save failed"); };
    journal.clear();
    // During a shutdown the exception stays inside the registry. If it came out here, ThirdSystem
    // would miss its OnDisable and the test would fail.
    entryObject->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"SecondSystem.disable", "ThirdSystem.disable"}));
    EXPECT_EQ(SecondSystem::Get(), nullptr);
    EXPECT_EQ(ThirdSystem::Get(), nullptr);
}

TEST_F(SystemEntryTest, WithoutARegistryLookupsAnswerNullAndCreationThrows) {
    // From here on `entry` points to a deleted component, so the checks go through the static
    // functions.
    engine::Object::DestroyImmediate(entryObject);
    EXPECT_EQ(SystemEntry::Instance(), nullptr);
    EXPECT_EQ(SystemEntry::GetSystem(0), nullptr);
    EXPECT_FALSE(SystemEntry::ContainSystem(0));
    EXPECT_EQ(FirstSystem::Get(), nullptr);
    SystemEntry::RemoveSystem(0); // nothing to do, nothing thrown
    const int aliveBefore = FirstSystem::alive;
    // Lookups can answer with null, but creation has no registry to put the system in and has to
    // throw. The unchanged counter shows that no object is left behind.
    EXPECT_THROW(SystemBase::Create<FirstSystem>(), std::logic_error);
    EXPECT_EQ(FirstSystem::alive, aliveBefore);
}

} // namespace
