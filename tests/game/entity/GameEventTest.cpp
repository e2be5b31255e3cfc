/*
 * Follows game events through their life: each class has an ID, a factory borrows the object from
 * that class's reference pool, the event component delivers it, and it returns to the pool. The
 * plain tests cover IDs, factories and Clear without an engine. The publishing tests use the
 * fixture, because a queued event is delivered only when a frame runs. Pools and the ID counter
 * are shared by the whole process, so counts are compared before and after a step and not with
 * fixed totals.
 */
#include "EntityTestSupport.h"

#include "game/entity/OnCarCollisionEnterEventArgs.h"
#include "game/entity/OnCarTriggerEnterEventArgs.h"
#include "game/entity/OnCoinCountChangedEventArgs.h"
#include "game/entity/OnEnterShiftingAreaEventArgs.h"
#include "game/entity/OnFormClosedEventArgs.h"
#include "game/entity/OnFormOpenedEventArgs.h"
#include "game/entity/OnGameFocusChangedEventArgs.h"
#include "game/entity/OnNO2AmountChangeEventArgs.h"
#include "game/entity/OnPlayerEnterDecelerationArea.h"
#include "game/entity/OnPlayerEnterJumpingArea.h"
#include "game/entity/OnPlayerShiftEventArgs.h"
#include "game/entity/OnPlayerTouchDownEventArgs.h"
#include "game/entity/OnPlayerTouchUpEventArgs.h"
#include "game/entity/OnPlayerUpgrade.h"
#include "game/entity/OnQualityLevelChangedEventArgs.h"
#include "game/entity/OnRaceStartEventArgs.h"
#include "platform/app/ReferencePool.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CollisionListener.h"
#include "platform/physics/Rigidbody.h"

#include <set>

namespace entity_test {
namespace {

using namespace Game::GameEvent;
using Game::Car::ShiftType;

TEST(GameEventTest, EveryClassHasItsOwnIdFromTheSharedCounter) {
    // Filling the list makes each class draw its ID now if it has not done so before. This must
    // come before the counter is asked for another value below, or a late draw could give a larger
    // ID than `next`.
    const std::vector<int> ids = {
        OnPlayerTouchDownEventArgs::UniqueId(),    OnPlayerTouchUpEventArgs::UniqueId(),
        OnPlayerShiftEventArgs::UniqueId(),        OnEnterShiftingAreaEventArgs::UniqueId(),
        OnNO2AmountChangeEventArgs::UniqueId(),    OnCarCollisionEnterEventArgs::UniqueId(),
        OnCarTriggerEnterEventArgs::UniqueId(),    OnPlayerEnterJumpingArea::UniqueId(),
        OnPlayerEnterDecelerationArea::UniqueId(), OnRaceStartEventArgs::UniqueId(),
        OnCoinCountChangedEventArgs::UniqueId(),   OnPlayerUpgrade::UniqueId(),
        OnGameFocusChangedEventArgs::UniqueId(),   OnFormOpenedEventArgs::UniqueId(),
        OnFormClosedEventArgs::UniqueId(),         OnQualityLevelChangedEventArgs::UniqueId(),
    };
    // A set drops duplicates, so its size stays at 16 only if no two classes share an ID.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 16u);
    // Drawn once: the same value every time, and below anything the counter hands out later.
    const int next = Game::UniqueIdGenerator::GetUniqueId();
    for (int id : ids)
        EXPECT_LT(id, next);
    // Index 2 is the shift event, the third entry of the list. Asking again must repeat the stored
    // value and not draw a new one.
    EXPECT_EQ(OnPlayerShiftEventArgs::UniqueId(), ids[2]);
    OnCoinCountChangedEventArgs probe;
    EXPECT_EQ(probe.Id(), OnCoinCountChangedEventArgs::UniqueId());
}

TEST(GameEventTest, FromAcceptsOnlyItsOwnClass) {
    OnRaceStartEventArgs start;
    OnPlayerUpgrade upgrade;
    EXPECT_EQ(OnRaceStartEventArgs::From(start), &start);
    // Another class gives null instead of a miscast pointer, so a handler can use From as its type
    // check.
    EXPECT_EQ(OnRaceStartEventArgs::From(upgrade), nullptr);
}

// Each factory fills the fields; Clear() resets exactly the fields the catalogue names.
TEST(GameEventTest, FactoriesFillAndClearResetsTheListedFields) {
    // No objects live at these addresses. They are stored and compared but never followed, so
    // neither the factory nor Clear may dereference them.
    auto* touch = reinterpret_cast<ui::PointerEventData*>(0x10);
    auto* config = reinterpret_cast<const Game::Quality::QualityConfig*>(0x20);
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"touch down",
         [&] {
             auto* e = OnPlayerTouchDownEventArgs::Create(touch);
             EXPECT_EQ(e->pointerEventData, touch);
             // Clear is called by hand so the fields can be read while the object is still
             // borrowed. Release clears it once more, so Clear has to tolerate a second call.
             e->Clear();
             EXPECT_EQ(e->pointerEventData, nullptr);
             fw::ReferencePool::Release(e);
         }},
        {"touch up",
         [&] {
             auto* e = OnPlayerTouchUpEventArgs::Create(touch);
             EXPECT_EQ(e->pointerEventData, touch);
             e->Clear();
             EXPECT_EQ(e->pointerEventData, nullptr);
             fw::ReferencePool::Release(e);
         }},
        {"shift keeps its fields",
         [] {
             auto* e = OnPlayerShiftEventArgs::Create(4, ShiftType::Perfect, 9);
             // The old values stay in the object while it waits in the pool. The factory therefore
             // has to set all three fields on each borrow, or the next user would see the last
             // shift's data.
             e->Clear();
             EXPECT_EQ(e->combos, 4);
             EXPECT_EQ(e->ShiftType, ShiftType::Perfect);
             EXPECT_EQ(e->totalShiftNums, 9);
             fw::ReferencePool::Release(e);
         }},
        {"shifting area keeps its field",
         [] {
             auto* e = OnEnterShiftingAreaEventArgs::Create(ShiftType::Late);
             e->Clear();
             EXPECT_EQ(e->shiftType, ShiftType::Late);
             fw::ReferencePool::Release(e);
         }},
        {"NO2 keeps its field",
         [] {
             auto* e = OnNO2AmountChangeEventArgs::Create(0.75f);
             e->Clear();
             EXPECT_EQ(e->percent, 0.75f);
             fw::ReferencePool::Release(e);
         }},
        {"jumping area keeps its fields",
         [] {
             auto* e = OnPlayerEnterJumpingArea::Create(10.0f, 35.0f, 0.8f);
             e->Clear();
             EXPECT_EQ(e->minAngle, 10.0f);
             EXPECT_EQ(e->maxAngle, 35.0f);
             EXPECT_EQ(e->constTime, 0.8f);
             fw::ReferencePool::Release(e);
         }},
        {"coin count keeps its field",
         [] {
             auto* e = OnCoinCountChangedEventArgs::Create(1250);
             e->Clear();
             EXPECT_EQ(e->Count, 1250);
             fw::ReferencePool::Release(e);
         }},
        {"focus keeps its field",
         [] {
             auto* e = OnGameFocusChangedEventArgs::Create(true);
             e->Clear();
             EXPECT_TRUE(e->isFocus);
             fw::ReferencePool::Release(e);
         }},
        {"form opened resets both",
         [] {
             auto* e = OnFormOpenedEventArgs::Create(nullptr, 17);
             EXPECT_EQ(e->openedFormType, 17);
             e->Clear();
             // The form is compared as a raw pointer, which tells an empty reference apart from
             // one that still points to something destroyed.
             EXPECT_EQ(e->openedForm.RawObject(), nullptr);
             EXPECT_EQ(e->openedFormType, 0);
             fw::ReferencePool::Release(e);
         }},
        {"form closed resets its type",
         [] {
             auto* e = OnFormClosedEventArgs::Create(23);
             EXPECT_EQ(e->closedFormType, 23);
             e->Clear();
             EXPECT_EQ(e->closedFormType, 0);
             fw::ReferencePool::Release(e);
         }},
        {"quality resets the config only",
         [&] {
             auto* e = OnQualityLevelChangedEventArgs::Create(2, config);
             EXPECT_EQ(e->qualityConfig, config);
             // Clear treats the two fields differently: the pointer is dropped so that a waiting
             // object does not hold on to a config, while the level stays 2.
             e->Clear();
             EXPECT_EQ(e->qualityLevel, 2);
             EXPECT_EQ(e->qualityConfig, nullptr);
             fw::ReferencePool::Release(e);
         }},
        {"field-less events",
         [] {
             // These classes have no fields to compare, so the check only borrows one of each and
             // gives it back.
             fw::ReferencePool::Release(OnRaceStartEventArgs::Ceate());
             fw::ReferencePool::Release(OnPlayerUpgrade::Create());
             fw::ReferencePool::Release(OnPlayerEnterDecelerationArea::Create());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

TEST(GameEventTest, FactoriesTakeObjectsFromTheReferencePool) {
    auto* first = OnCoinCountChangedEventArgs::Create(1);
    fw::ReferencePool::Release(first);
    auto* second = OnCoinCountChangedEventArgs::Create(2);
    // The pool hands out the object that was just returned, so both pointers are equal. Clear
    // keeps the count for this class, which means the 2 below can only come from the factory
    // overwriting the old 1.
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->Count, 2);
    fw::ReferencePool::Release(second);
}

// One borrow from the class's own pool per factory call, and the object answers with its class ID.
template <class E, class Make>
void ExpectFactoryBorrows(const char* name, Make make) {
    SCOPED_TRACE(name);
    // The acquire count grows with each borrow and does not fall, while the using count falls
    // again on release. Starting from 5 and 0, a factory that borrows once gives 6 and 1; one that
    // called new would leave both unchanged.
    const fw::ReferencePoolInfo before = fw::ReferencePool::GetInfo<E>();
    E* e = make();
    const fw::ReferencePoolInfo after = fw::ReferencePool::GetInfo<E>();
    EXPECT_EQ(after.acquireReferenceCount, before.acquireReferenceCount + 1);
    EXPECT_EQ(after.usingReferenceCount, before.usingReferenceCount + 1);
    EXPECT_EQ(e->Id(), E::UniqueId());
    // Gives the object back, so the using count ends where it began and later checks on this pool
    // are not disturbed.
    fw::ReferencePool::Release(e);
}

TEST(GameEventTest, EveryFactoryBorrowsFromThePool) {
    // The event class is named explicitly because only the lambda's type can be deduced. Null and
    // default-built payloads are enough here, as the factories merely store them.
    ExpectFactoryBorrows<OnPlayerTouchDownEventArgs>(
        "touch down", [] { return OnPlayerTouchDownEventArgs::Create(nullptr); });
    ExpectFactoryBorrows<OnPlayerTouchUpEventArgs>("touch up",
                                                   [] { return OnPlayerTouchUpEventArgs::Create(nullptr); });
    ExpectFactoryBorrows<OnPlayerShiftEventArgs>(
        "shift", [] { return OnPlayerShiftEventArgs::Create(1, ShiftType::Good, 1); });
    ExpectFactoryBorrows<OnEnterShiftingAreaEventArgs>(
        "shifting area", [] { return OnEnterShiftingAreaEventArgs::Create(ShiftType::Perfect); });
    ExpectFactoryBorrows<OnNO2AmountChangeEventArgs>("NO2",
                                                     [] { return OnNO2AmountChangeEventArgs::Create(1.0f); });
    ExpectFactoryBorrows<OnCarCollisionEnterEventArgs>(
        "collision", [] { return OnCarCollisionEnterEventArgs::Create(physics::Collision()); });
    ExpectFactoryBorrows<OnCarTriggerEnterEventArgs>(
        "trigger", [] { return OnCarTriggerEnterEventArgs::Create(nullptr); });
    ExpectFactoryBorrows<OnPlayerEnterJumpingArea>(
        "jumping area", [] { return OnPlayerEnterJumpingArea::Create(1.0f, 2.0f, 3.0f); });
    ExpectFactoryBorrows<OnPlayerEnterDecelerationArea>(
        "deceleration area", [] { return OnPlayerEnterDecelerationArea::Create(); });
    ExpectFactoryBorrows<OnRaceStartEventArgs>("race start (Ceate)",
                                               [] { return OnRaceStartEventArgs::Ceate(); });
    ExpectFactoryBorrows<OnCoinCountChangedEventArgs>("coins",
                                                      [] { return OnCoinCountChangedEventArgs::Create(5); });
    ExpectFactoryBorrows<OnPlayerUpgrade>("upgrade", [] { return OnPlayerUpgrade::Create(); });
    ExpectFactoryBorrows<OnGameFocusChangedEventArgs>(
        "focus", [] { return OnGameFocusChangedEventArgs::Create(true); });
    ExpectFactoryBorrows<OnFormOpenedEventArgs>("form opened",
                                                [] { return OnFormOpenedEventArgs::Create(nullptr, 1); });
    ExpectFactoryBorrows<OnFormClosedEventArgs>("form closed",
                                                [] { return OnFormClosedEventArgs::Create(1); });
    ExpectFactoryBorrows<OnQualityLevelChangedEventArgs>(
        "quality", [] { return OnQualityLevelChangedEventArgs::Create(1, nullptr); });
}

// Publishing through Framework's event component.
class GameEventPublishingTest : public EntityFixture {
protected:
    struct CoinListener {
        std::vector<int> counts;
        void On(const void*, fw::GameEventArgs& e) {
            // The event arrives as its base class, so it is checked before the count is read. An
            // event of another class is ignored without an error.
            if (auto* coins = OnCoinCountChangedEventArgs::From(e)) counts.push_back(coins->Count);
        }
        // The handler holds this listener's address, so the listener must stay in place and be
        // unsubscribed before it goes out of scope. Each call binds a new handler that equals the
        // earlier ones, so the one passed to Unsubscribe still matches.
        fw::GameEventHandler handler() { return fw::GameEventHandler::Bind<&CoinListener::On>(this); }
    };
};

TEST_F(GameEventPublishingTest, FireIsDeliveredInTheFrameworksUpdateAndFireNowAtOnce) {
    // The framework's static accessor must give the component the fixture added, which it can do
    // only after the frame run in SetUp.
    ASSERT_EQ(Game::Framework::EventComponent(), events);
    CoinListener listener;
    events->Subscribe(OnCoinCountChangedEventArgs::UniqueId(), listener.handler());
    // Fire puts the event in a queue and FireNow calls the handler before it returns. The 10 is
    // sent first but arrives second: the list is {20} before the frame and {20, 10} after it.
    Game::Framework::EventComponent()->Fire(this, OnCoinCountChangedEventArgs::Create(10));
    Game::Framework::EventComponent()->FireNow(this, OnCoinCountChangedEventArgs::Create(20));
    EXPECT_EQ(listener.counts, (std::vector<int>{20}));
    engine::PlayerLoop::RunFrame(1.0f / 60.0f);
    EXPECT_EQ(listener.counts, (std::vector<int>{20, 10}));
    events->Unsubscribe(OnCoinCountChangedEventArgs::UniqueId(), listener.handler());
}

TEST_F(GameEventPublishingTest, AHandlerIgnoresEventsOfAnotherClassOnTheSameId) {
    CoinListener listener;
    // Subscribed under the upgrade event's ID: the coin handler checks the class and returns.
    events->Subscribe(OnPlayerUpgrade::UniqueId(), listener.handler());
    events->FireNow(this, OnPlayerUpgrade::Create());
    EXPECT_TRUE(listener.counts.empty());
    events->Unsubscribe(OnPlayerUpgrade::UniqueId(), listener.handler());
}

TEST_F(GameEventPublishingTest, APlainNewEventJoinsThePoolAfterDelivery) {
    // The baseline is needed because earlier tests may have left objects of this class waiting in
    // the shared pool.
    const int waiting = fw::ReferencePool::GetInfo<OnPlayerEnterDecelerationArea>().unusedReferenceCount;
    // Nothing subscribes to this event and it was never borrowed, yet the event component releases
    // it once the frame has handled it. The pool gains one waiting object, so a sender must
    // neither delete nor reuse an event after firing it.
    events->Fire(this, new OnPlayerEnterDecelerationArea());
    engine::PlayerLoop::RunFrame(1.0f / 60.0f);
    EXPECT_EQ(fw::ReferencePool::GetInfo<OnPlayerEnterDecelerationArea>().unusedReferenceCount, waiting + 1);
}

// The two events that carry physics records keep them until delivery and let go of them in Clear().
TEST_F(GameEventPublishingTest, CollisionAndTriggerEventsLetGoOfTheirPhysicsRecordsInClear) {
    struct Catcher final : engine::Behaviour, physics::CollisionListener {
        physics::Collision first;
        int hits = 0;
        void OnCollisionEnter(const physics::Collision& c) override {
            // The increment comes after the comparison, so the first contact is copied while later
            // ones only raise the count.
            if (hits++ == 0) first = c;
        }
    };
    auto* ground = engine::GameObject::Create("Ground");
    ground->AddComponent<physics::BoxCollider>()->SetSize(math::Vector3(10.0f, 1.0f, 10.0f));
    auto* body = engine::GameObject::Create("Body");
    body->transform()->SetPosition(math::Vector3(0.0f, 1.2f, 0.0f));
    body->AddComponent<physics::BoxCollider>();
    body->AddComponent<physics::Rigidbody>();
    auto* catcher = body->AddComponent<Catcher>();
    // The body falls onto the ground, and the loop ends after the frame with the first contact.
    // The limit of 60 steps of 0.02 seconds, 1.2 simulated seconds, keeps a missed collision from
    // looping forever.
    for (int i = 0; i < 60 && catcher->hits == 0; ++i)
        engine::PlayerLoop::RunFrame(0.02f);
    // Stops the test if nothing was hit, since the checks below need a record from a real contact.
    ASSERT_EQ(catcher->hits, 1);

    auto* collision = OnCarCollisionEnterEventArgs::Create(catcher->first);
    // The record names the other side of the contact, so the body's listener sees the ground's
    // collider and not its own.
    EXPECT_EQ(collision->collision.collider(), ground->GetComponent<physics::BoxCollider>());
    EXPECT_GE(collision->collision.contactCount(), 1);
    // A real record has a collider and at least one contact, so the null and 0 that follow show
    // that Clear emptied it. Without that, an event waiting in the pool would keep referring to
    // scene objects.
    collision->Clear();
    EXPECT_EQ(collision->collision.collider(), nullptr);
    EXPECT_EQ(collision->collision.contactCount(), 0);
    fw::ReferencePool::Release(collision);

    // The trigger event takes a bare collider, so it can be built directly from the ground's box
    // without staging an overlap.
    auto* trigger = OnCarTriggerEnterEventArgs::Create(ground->GetComponent<physics::BoxCollider>());
    EXPECT_EQ(trigger->Other.get(), ground->GetComponent<physics::BoxCollider>());
    trigger->Clear();
    EXPECT_EQ(trigger->Other.get(), nullptr);
    fw::ReferencePool::Release(trigger);
}

TEST_F(GameEventPublishingTest, UnhandledGameEventsAreDroppedSilently) {
    EXPECT_NO_THROW(events->FireNow(this, OnGameFocusChangedEventArgs::Create(false)));
    events->Fire(this, OnFormClosedEventArgs::Create(3));
    // Fire only queues the event, so a missing handler could first matter during the frame. That
    // is why the frame is wrapped here, while for FireNow above the call itself is.
    EXPECT_NO_THROW(engine::PlayerLoop::RunFrame(1.0f / 60.0f));
}

} // namespace
} // namespace entity_test
