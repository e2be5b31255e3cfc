/*
 * Pins down the event pool: who gets an event, in which order, and what happens to the event
 * object afterwards. Events come from the reference pool through MakeEvent, pass to the pool with
 * Fire or FireNow, and go back once delivered, dropped or failed. Listeners log what they receive
 * and can change subscriptions or fire more events from inside a delivery, which is where most of
 * the hard cases lie. The mode flags decide whether an ID may have no handler, several handlers or
 * the same handler twice.
 */
#include "platform/app/EventPool.h"
#include "platform/app/FrameworkException.h"
#include "platform/app/GameEventArgs.h"
#include "platform/app/ReferencePool.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using fw::EventPoolMode;
using Pool = fw::EventPool<fw::GameEventArgs>;
using Handler = fw::EventHandler<fw::GameEventArgs>;

// A pooled event whose ID is chosen per object, so one class serves every ID of these tests.
class ProbeEvent final : public fw::GameEventArgs {
public:
    int id = 0;
    int payload = 0;
    int Id() const override { return id; }
    // Runs when the event goes back to the reference pool. The ID -1 is used by no test, so a
    // released event cannot pass for a live one.
    void Clear() override {
        id = -1;
        payload = 0;
        ++clears;
    }
    // Shared by all tests and not reset between them, so tests compare it with a value read
    // beforehand.
    static inline int clears = 0;
};

// The caller passes the result on to Fire or FireNow, which take over returning it to the
// reference pool.
ProbeEvent* MakeEvent(int id, int payload = 0) {
    auto* e = fw::ReferencePool::Acquire<ProbeEvent>();
    e->id = id;
    e->payload = payload;
    return e;
}

// Handlers that write what they saw into one log and can act on the pool during delivery.
struct Listener {
    Listener() = default;
    Listener(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}

    std::string name;
    std::vector<std::string>* log = nullptr;
    // Optional action run inside the delivery. It is how a test unsubscribes, fires or throws
    // while the pool is walking its handlers.
    std::function<void()> during;

    void On(const void* /*sender*/, fw::GameEventArgs& e) {
        // The entry is written before the action runs, so a call is on record even when the action
        // throws or removes this listener.
        log->push_back(name + ":" + std::to_string(static_cast<ProbeEvent&>(e).payload));
        if (during) during();
    }
    Handler handler() { return Handler::Bind<&Listener::On>(this); }
};

// Returns the text of a FrameworkException. An exception of another type is not caught and fails
// the test, and the marker at the end cannot be mistaken for a real message.
std::string ThrownMessage(const std::function<void()>& action) {
    try {
        action();
    } catch (const fw::FrameworkException& e) {
        return e.what();
    }
    return "<nothing thrown>";
}

// Leaves out AllowDuplicateHandler, so subscribing an equal handler twice to one ID throws in
// tests that use this mode.
constexpr EventPoolMode kMulti = EventPoolMode::AllowNoHandler | EventPoolMode::AllowMultiHandler;

TEST(EventHandlerTest, HandlersOfTheSameMethodAndObjectCompareEqual) {
    Listener a, b;
    // Two separately built handlers have to compare equal, because Unsubscribe and Check are given
    // a new handler object and not the one that was subscribed.
    EXPECT_EQ(Handler::Bind<&Listener::On>(&a), Handler::Bind<&Listener::On>(&a));
    EXPECT_FALSE(Handler::Bind<&Listener::On>(&a) == Handler::Bind<&Listener::On>(&b));
    EXPECT_FALSE(static_cast<bool>(Handler()));
    EXPECT_TRUE(static_cast<bool>(Handler::Bind<&Listener::On>(&a)));
}

void FreeHandler(const void*, fw::GameEventArgs& e) { static_cast<ProbeEvent&>(e).payload += 100; }
void OtherFreeHandler(const void*, fw::GameEventArgs&) {}

TEST(EventHandlerTest, FreeFunctionsCompareByFunction) {
    EXPECT_EQ(Handler::Bind<&FreeHandler>(), Handler::Bind<&FreeHandler>());
    EXPECT_FALSE(Handler::Bind<&FreeHandler>() == Handler::Bind<&OtherFreeHandler>());
    ProbeEvent e;
    // A handler for a free function needs no object. The payload of 100 shows that the bound
    // function really ran.
    Handler::Bind<&FreeHandler>()(nullptr, e);
    EXPECT_EQ(e.payload, 100);
}

// Every failure of the pool, with its exact text.
TEST(EventPoolTest, FailureMessages) {
    struct Case {
        const char* name;
        EventPoolMode mode;
        std::function<void(Pool&, Listener&, Listener&)> action;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"null subscribe", kMulti, [](Pool& p, Listener&, Listener&) { p.Subscribe(7, Handler()); },
         "Event handler is invalid."},
        {"null unsubscribe", kMulti, [](Pool& p, Listener&, Listener&) { p.Unsubscribe(7, Handler()); },
         "Event handler is invalid."},
        {"null check", kMulti, [](Pool& p, Listener&, Listener&) { p.Check(7, Handler()); },
         "Event handler is invalid."},
        {"second handler without multi", EventPoolMode::Default,
         [](Pool& p, Listener& a, Listener& b) {
             // The first subscription is accepted even in the strictest mode; the second one is
             // what throws.
             p.Subscribe(7, a.handler());
             p.Subscribe(7, b.handler());
         },
         "Event '7' not allow multi handler."},
        {"same handler twice", kMulti,
         [](Pool& p, Listener& a, Listener&) {
             p.Subscribe(7, a.handler());
             p.Subscribe(7, a.handler());
         },
         "Event '7' not allow duplicate handler."},
        {"unsubscribe unknown handler", kMulti,
         [](Pool& p, Listener& a, Listener& b) {
             p.Subscribe(7, a.handler());
             p.Unsubscribe(7, b.handler());
         },
         "Event '7' not exists specified handler."},
        {"unsubscribe from unknown id", kMulti,
         [](Pool& p, Listener& a, Listener&) { p.Unsubscribe(12, a.handler()); },
         "Event '12' not exists specified handler."},
        {"no handler in default mode", EventPoolMode::Default,
         [](Pool& p, Listener&, Listener&) { p.FireNow(nullptr, MakeEvent(7)); },
         "Event '7' not allow no handler."},
        {"queued event without handler", EventPoolMode::AllowMultiHandler,
         [](Pool& p, Listener&, Listener&) {
             // Fire accepts the event without looking for handlers. The error comes from Update,
             // when the event is delivered.
             p.Fire(nullptr, MakeEvent(9));
             p.Update(0.0f, 0.0f);
         },
         "Event '9' not allow no handler."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new pool for each case keeps the subscriptions of one case from changing the message
        // of the next.
        Pool pool(c.mode);
        std::vector<std::string> log;
        Listener a{"a", &log}, b{"b", &log};
        EXPECT_EQ(ThrownMessage([&] { c.action(pool, a, b); }), c.message);
    }
}

TEST(EventPoolTest, DuplicateHandlersAreAcceptedWhenTheModeAllowsThem) {
    Pool pool(kMulti | EventPoolMode::AllowDuplicateHandler);
    std::vector<std::string> log;
    Listener a{"a", &log};
    pool.Subscribe(7, a.handler());
    pool.Subscribe(7, a.handler());
    EXPECT_EQ(pool.Count(7), 2);
    pool.FireNow(nullptr, MakeEvent(7, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:1"}));
    // Takes away one of the two equal subscriptions, not both.
    pool.Unsubscribe(7, a.handler());
    EXPECT_EQ(pool.Count(7), 1);
}

TEST(EventPoolTest, NoHandlerErrorComesAfterTheEventWentBackToThePool) {
    Pool pool(EventPoolMode::Default);
    ProbeEvent* e = MakeEvent(7, 5);
    // Read after MakeEvent has taken its object, so the return of that one event shows as exactly
    // one more unused object.
    const int unusedBefore = fw::ReferencePool::GetInfo<ProbeEvent>().unusedReferenceCount;
    // Stays -1 if nothing is thrown, so a missing exception fails the checks below as well.
    int clearsSeen = -1;
    int unusedSeen = -1;
    try {
        pool.FireNow(nullptr, e);
    } catch (const fw::FrameworkException&) {
        // The reference pool keeps returned objects alive, so e can still be read here. The
        // payload was 5 and is 0 after Clear.
        clearsSeen = e->payload; // Clear() reset it while the event went back
        unusedSeen = fw::ReferencePool::GetInfo<ProbeEvent>().unusedReferenceCount;
    }
    EXPECT_EQ(clearsSeen, 0);
    EXPECT_EQ(unusedSeen, unusedBefore + 1);
}

TEST(EventPoolTest, AllowNoHandlerDropsTheEventSilentlyAndDefaultHandlerCatchesIt) {
    Pool pool(EventPoolMode::AllowNoHandler);
    EXPECT_NO_THROW(pool.FireNow(nullptr, MakeEvent(3)));

    Pool strict(EventPoolMode::Default);
    std::vector<std::string> log;
    Listener fallback{"default", &log}, own{"own", &log};
    // Strict mode throws for an ID without handlers, but a default handler counts as a receiver.
    strict.SetDefaultHandler(fallback.handler());
    EXPECT_NO_THROW(strict.FireNow(nullptr, MakeEvent(3, 8)));
    EXPECT_EQ(log, (std::vector<std::string>{"default:8"}));
    // Only IDs without handlers reach the default handler.
    strict.Subscribe(4, own.handler());
    strict.FireNow(nullptr, MakeEvent(4, 9));
    EXPECT_EQ(log, (std::vector<std::string>{"default:8", "own:9"}));
    // A null default handler removes it.
    strict.SetDefaultHandler(Handler());
    EXPECT_EQ(ThrownMessage([&] { strict.FireNow(nullptr, MakeEvent(3)); }),
              "Event '3' not allow no handler.");
}

TEST(EventPoolTest, CountsAndChecks) {
    Pool pool(kMulti);
    std::vector<std::string> log;
    Listener a{"a", &log}, b{"b", &log};
    EXPECT_EQ(pool.Count(1), 0);
    EXPECT_EQ(pool.EventHandlerCount(), 0);
    pool.Subscribe(1, a.handler());
    pool.Subscribe(1, b.handler());
    pool.Subscribe(2, a.handler());
    EXPECT_EQ(pool.Count(1), 2);
    // Counts the IDs that have handlers, not the subscriptions: three subscriptions on two IDs
    // give 2.
    EXPECT_EQ(pool.EventHandlerCount(), 2);
    EXPECT_TRUE(pool.Check(1, b.handler()));
    EXPECT_FALSE(pool.Check(2, b.handler()));
    pool.Unsubscribe(2, a.handler());
    // ID 2 has lost its last handler and is no longer counted.
    EXPECT_EQ(pool.EventHandlerCount(), 1);
    EXPECT_EQ(pool.Count(2), 0);
}

// Changes to the handler list made by a handler while the event is being delivered.
TEST(EventPoolTest, DeliveryToleratesUnsubscribingDuringTheWalk) {
    struct Case {
        const char* name;
        // Which listener acts, and what it does to the pool.
        std::function<void(Pool&, Listener&, Listener&, Listener&)> arrange;
        // What the event fired during the change reaches. The second delivery runs with the
        // actions switched off and shows the list that is left.
        std::vector<std::string> firstDelivery;
        std::vector<std::string> secondDelivery;
    };
    const std::vector<Case> cases = {
        {"in subscription order",
         [](Pool&, Listener&, Listener&, Listener&) {},
         {"a:1", "b:1", "c:1"},
         {"a:2", "b:2", "c:2"}},
        {"a removes the next handler b",
         [](Pool& p, Listener& a, Listener& b, Listener&) {
             a.during = [&p, &b] { p.Unsubscribe(1, b.handler()); };
         },
         {"a:1", "c:1"},
         {"a:2", "c:2"}},
        {"b removes itself",
         [](Pool& p, Listener&, Listener& b, Listener&) {
             b.during = [&p, &b] { p.Unsubscribe(1, b.handler()); };
         },
         {"a:1", "b:1", "c:1"},
         {"a:2", "c:2"}},
        {"c, the last one, removes itself",
         [](Pool& p, Listener&, Listener&, Listener& c) {
             c.during = [&p, &c] { p.Unsubscribe(1, c.handler()); };
         },
         {"a:1", "b:1", "c:1"},
         {"a:2", "b:2"}},
        {"b removes a, which already ran",
         [](Pool& p, Listener& a, Listener& b, Listener&) {
             b.during = [&p, &a] { p.Unsubscribe(1, a.handler()); };
         },
         {"a:1", "b:1", "c:1"},
         {"b:2", "c:2"}},
        {"a removes every handler",
         [](Pool& p, Listener& a, Listener& b, Listener& c) {
             a.during = [&p, &a, &b, &c] {
                 // The handlers are removed from the back, ending with the one that is running.
                 // The walk must then stop after a, and the second event finds nobody, which this
                 // mode allows.
                 p.Unsubscribe(1, c.handler());
                 p.Unsubscribe(1, b.handler());
                 p.Unsubscribe(1, a.handler());
             };
         },
         {"a:1"},
         {}},
        {"a subscribes d, which runs last in the same delivery",
         [](Pool& p, Listener& a, Listener&, Listener&) {
             // Static because the action runs after arrange has returned, when a plain local
             // variable would be gone.
             static Listener d;
             // Assigned anew so that d writes to the log of the current case; each case has its
             // own.
             d = Listener{"d", a.log};
             a.during = [&p] {
                 // Subscribing d a second time would throw in this mode, so the action checks
                 // first.
                 if (!p.Check(1, d.handler())) p.Subscribe(1, d.handler());
             };
         },
         {"a:1", "b:1", "c:1", "d:1"},
         {"a:2", "b:2", "c:2", "d:2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pool pool(kMulti);
        std::vector<std::string> log;
        Listener a{"a", &log}, b{"b", &log}, cc{"c", &log};
        pool.Subscribe(1, a.handler());
        pool.Subscribe(1, b.handler());
        pool.Subscribe(1, cc.handler());
        // Comes after the subscriptions, so the actions always meet the full list a, b, c.
        c.arrange(pool, a, b, cc);
        pool.FireNow(nullptr, MakeEvent(1, 1));
        EXPECT_EQ(log, c.firstDelivery);
        log.clear();
        // The second delivery must only report the remaining list, not change it again.
        a.during = b.during = cc.during = nullptr;
        pool.FireNow(nullptr, MakeEvent(1, 2));
        EXPECT_EQ(log, c.secondDelivery);
    }
}

// Where one handler is subscribed more than once, Unsubscribe removes its first subscription, and a
// delivery moves past exactly that one: an equal handler further on is still subscribed and keeps
// its turn.
TEST(EventPoolTest, WithDuplicatesADeliveryOnlySkipsTheRemovedSubscription) {
    struct Case {
        const char* name;
        std::vector<char> subscriptions; // in order; 'a' or 'b'
        char actor;                      // unsubscribes `a` once, during its first call
        std::vector<std::string> firstDelivery;
        std::vector<std::string> secondDelivery;
    };
    // In the second case the list a, b, a becomes b, a. The expected "b:2", "a:2" therefore shows
    // that the first a was removed; losing the last one would give a before b.
    const std::vector<Case> cases = {
        {"a removes its own first subscription while running it",
         {'a', 'a', 'b'},
         'a',
         {"a:1", "a:1", "b:1"},
         {"a:2", "b:2"}},
        {"b removes a's first subscription, which already ran",
         {'a', 'b', 'a'},
         'b',
         {"a:1", "b:1", "a:1"},
         {"b:2", "a:2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pool pool(kMulti | EventPoolMode::AllowDuplicateHandler);
        std::vector<std::string> log;
        Listener a{"a", &log}, b{"b", &log};
        for (char s : c.subscriptions)
            pool.Subscribe(1, s == 'a' ? a.handler() : b.handler());
        bool done = false;
        (c.actor == 'a' ? a : b).during = [&pool, &a, &done] {
            // Without this flag the actor would unsubscribe again on its next call. In the first
            // case the second a would remove the remaining subscription, and the second delivery
            // would reach only b.
            if (done) return;
            done = true;
            pool.Unsubscribe(1, a.handler());
        };
        pool.FireNow(nullptr, MakeEvent(1, 1));
        EXPECT_EQ(log, c.firstDelivery);
        log.clear();
        pool.FireNow(nullptr, MakeEvent(1, 2));
        EXPECT_EQ(log, c.secondDelivery);
    }
}

// A handler subscribed to two IDs and removed from one of them during a delivery of the other keeps
// its turn in that delivery.
TEST(EventPoolTest, UnsubscribingFromAnotherIdDoesNotSkipTheHandlerInThisDelivery) {
    Pool pool(kMulti);
    std::vector<std::string> log;
    Listener a{"a", &log}, b{"b", &log};
    pool.Subscribe(1, a.handler());
    pool.Subscribe(1, b.handler());
    pool.Subscribe(2, b.handler());
    // The handler removed from ID 2 equals the one due next for ID 1. A pool that compared
    // handlers without regard to the ID would skip b here.
    a.during = [&] { pool.Unsubscribe(2, b.handler()); };
    pool.FireNow(nullptr, MakeEvent(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1"}));
    EXPECT_EQ(pool.Count(2), 0);
}

TEST(EventPoolTest, NestedImmediateDeliveryFinishesBeforeTheOuterOneGoesOn) {
    Pool pool(kMulti);
    std::vector<std::string> log;
    Listener a{"a", &log}, b{"b", &log}, inner{"inner", &log};
    pool.Subscribe(1, a.handler());
    pool.Subscribe(1, b.handler());
    pool.Subscribe(2, inner.handler());
    a.during = [&] {
        // Its own handler list changes inside; b's turn in the outer delivery survives that.
        pool.FireNow(nullptr, MakeEvent(2, 9));
        a.during = nullptr; // last: this destroys the running closure
    };
    // Changes the list of ID 2 during the nested delivery, while the outer delivery still has b of
    // ID 1 to come.
    inner.during = [&] { pool.Unsubscribe(2, inner.handler()); };
    pool.FireNow(nullptr, MakeEvent(1, 1));
    // The entry of inner stands between a and b: FireNow returns only after its own handlers have
    // run.
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "inner:9", "b:1"}));
}

TEST(EventPoolTest, QueuedEventsWaitForUpdateAndArriveInFiringOrder) {
    Pool pool(kMulti);
    std::vector<std::string> log;
    Listener a{"a", &log};
    pool.Subscribe(1, a.handler());
    pool.Subscribe(2, a.handler());
    // The IDs alternate, so the payloads 1, 2, 3 arrive in order only if one queue serves all IDs.
    pool.Fire(nullptr, MakeEvent(2, 1));
    pool.Fire(nullptr, MakeEvent(1, 2));
    pool.Fire(nullptr, MakeEvent(2, 3));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(pool.EventCount(), 3);
    // An event fired by a handler during Update is delivered in the same Update.
    a.during = [&] {
        // Queued behind events 2 and 3, so it arrives last. The action then removes itself;
        // otherwise each delivery would fire another event.
        pool.Fire(nullptr, MakeEvent(1, 4));
        a.during = nullptr; // last: this destroys the running closure
    };
    pool.Update(0.016f, 0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:2", "a:3", "a:4"}));
    EXPECT_EQ(pool.EventCount(), 0);
}

TEST(EventPoolTest, ClearDropsQueuedEventsAndReturnsThemToThePool) {
    Pool pool(kMulti);
    std::vector<std::string> log;
    Listener a{"a", &log};
    pool.Subscribe(1, a.handler());
    const int clearsBefore = ProbeEvent::clears;
    pool.Fire(nullptr, MakeEvent(1, 1));
    pool.Fire(nullptr, MakeEvent(1, 2));
    pool.Clear();
    EXPECT_EQ(pool.EventCount(), 0);
    // Both dropped events were cleared on their way back, once each.
    EXPECT_EQ(ProbeEvent::clears, clearsBefore + 2);
    // The cleared events must not turn up in a later update.
    pool.Update(0.0f, 0.0f);
    EXPECT_TRUE(log.empty());
}

TEST(EventPoolTest, ShutdownForgetsHandlersDefaultHandlerAndQueue) {
    // Strict mode makes the loss of the handlers visible, since the event fired at the end would
    // otherwise vanish without an error.
    Pool pool(EventPoolMode::Default);
    std::vector<std::string> log;
    Listener a{"a", &log}, fallback{"default", &log};
    pool.Subscribe(1, a.handler());
    pool.SetDefaultHandler(fallback.handler());
    pool.Fire(nullptr, MakeEvent(1, 1));
    pool.Shutdown();
    EXPECT_EQ(pool.EventHandlerCount(), 0);
    EXPECT_EQ(pool.EventCount(), 0);
    // No handler and no default handler left: the strict pool complains.
    EXPECT_EQ(ThrownMessage([&] { pool.FireNow(nullptr, MakeEvent(1, 2)); }),
              "Event '1' not allow no handler.");
    EXPECT_TRUE(log.empty());
}

TEST(EventPoolTest, EveryDeliveredEventAndQueueRecordGoesBackToThePool) {
    Pool pool(kMulti);
    std::vector<std::string> log;
    Listener a{"a", &log};
    pool.Subscribe(1, a.handler());
    // With objects waiting in both pools, publishing takes them from there and gives them back.
    fw::ReferencePool::Add<ProbeEvent>(5);
    // Fire also takes a queue record from the reference pool, separate from the event itself, so
    // both kinds are stocked.
    fw::ReferencePool::Add<Pool::Event>(5);
    // Taken after stocking and before firing. Five events then find at least five waiting objects
    // of each kind.
    const auto events = fw::ReferencePool::GetInfo<ProbeEvent>();
    const auto records = fw::ReferencePool::GetInfo<Pool::Event>();
    for (int i = 0; i < 5; ++i)
        pool.Fire(nullptr, MakeEvent(1, i));
    pool.Update(0.0f, 0.0f);
    EXPECT_EQ(log.size(), 5u);
    for (const auto& [before, after] : {std::pair{events, fw::ReferencePool::GetInfo<ProbeEvent>()},
                                        std::pair{records, fw::ReferencePool::GetInfo<Pool::Event>()}}) {
        EXPECT_EQ(after.usingReferenceCount, before.usingReferenceCount);
        // An unchanged count means that nothing new was created: the five rounds were served from
        // stock.
        EXPECT_EQ(after.addReferenceCount, before.addReferenceCount);
        // Five releases of each kind, one event and one record per round.
        EXPECT_EQ(after.releaseReferenceCount, before.releaseReferenceCount + 5);
    }
}

TEST(EventPoolTest, AThrowingHandlerStillReturnsTheEventAndLeavesNoStaleDelivery) {
    Pool pool(kMulti);
    std::vector<std::string> log;
    Listener a{"a", &log}, b{"b", &log};
    pool.Subscribe(1, a.handler());
    pool.Subscribe(1, b.handler());
    // Not a FrameworkException, so the check below also shows that the handler's own exception
    // reaches the caller unchanged.
    a.during = [] { throw std::runtime_error("handler failed"); };
    const int clearsBefore = ProbeEvent::clears;
    EXPECT_THROW(pool.FireNow(nullptr, MakeEvent(1, 1)), std::runtime_error);
    // The event went back once even though the delivery was cut short.
    EXPECT_EQ(ProbeEvent::clears, clearsBefore + 1);
    a.during = nullptr;
    // The broken-off delivery still had b ahead of it. Removing b and firing again would go wrong
    // if the pool had kept any position from that delivery.
    pool.Unsubscribe(1, b.handler());
    pool.FireNow(nullptr, MakeEvent(1, 2));
    // There is no "b:1", because the exception ended the first delivery before b's turn.
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:2"}));
}

TEST(EventPoolTest, NullEventsAreRejected) {
    Pool pool(kMulti);
    EXPECT_EQ(ThrownMessage([&] { pool.Fire(nullptr, nullptr); }), "Event is invalid.");
    // Both ways of publishing refuse null themselves, so Fire reports it at the call and not later
    // in Update.
    EXPECT_EQ(ThrownMessage([&] { pool.FireNow(nullptr, nullptr); }), "Event is invalid.");
}

TEST(EventPoolTest, SenderReachesTheHandler) {
    Pool pool(kMulti);
    const void* seen = nullptr;
    struct Catcher {
        const void** seen;
        void On(const void* sender, fw::GameEventArgs&) { *seen = sender; }
    } catcher{&seen};
    pool.Subscribe(1, Handler::Bind<&Catcher::On>(&catcher));
    // The sender is an untyped address, so a plain int will do. It must live until Update, because
    // the queued event carries the pointer.
    int publisher = 0;
    pool.Fire(&publisher, MakeEvent(1));
    pool.Update(0.0f, 0.0f);
    EXPECT_EQ(seen, &publisher);
}

TEST(EventPoolTest, FireIsSafeFromOtherThreads) {
    Pool pool(kMulti);
    int delivered = 0;
    struct Counter {
        int* n;
        // A plain int is enough here: the handler runs inside Update, on the test's own thread,
        // after the others have been joined.
        void On(const void*, fw::GameEventArgs&) { ++*n; }
    } counter{&delivered};
    pool.Subscribe(1, Handler::Bind<&Counter::On>(&counter));
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The threads also take their events from the reference pool, so Acquire runs concurrently
        // along with Fire.
        threads.emplace_back([&pool] {
            for (int i = 0; i < kPerThread; ++i)
                pool.Fire(nullptr, MakeEvent(1, i));
        });
    }
    for (auto& t : threads)
        t.join();
    // All threads have been joined, so exactly 4 * 500 = 2000 events must be waiting. A smaller
    // number would mean that concurrent calls lost some.
    EXPECT_EQ(pool.EventCount(), kThreads * kPerThread);
    pool.Update(0.0f, 0.0f);
    EXPECT_EQ(delivered, kThreads * kPerThread);
}

} // namespace

namespace {

// Components subscribe when attached and unsubscribe when detached, several times a race: the
// pool reuses the nodes of removed subscriptions, also while a delivery is walking the list.
TEST(EventPoolTest, SubscriptionsComeAndGoWithoutAllocatingAndReusedNodesKeepTheOrder) {
    Pool pool(kMulti);
    std::vector<std::string> log;
    log.reserve(64);
    Listener a{"a", &log}, b{"b", &log}, c{"c", &log}, d{"d", &log};
    pool.Subscribe(1, a.handler());
    pool.Subscribe(1, b.handler());
    // Leaves a spare node behind for the loop below, which holds at most one extra subscription at
    // a time.
    pool.Unsubscribe(1, b.handler());
    // The first subscription to an ID makes its entry, which stays.
    pool.Subscribe(2, c.handler());
    pool.Unsubscribe(2, c.handler());
    {
        // Counts allocations until the end of this block. The warm-up above stays outside, because
        // first use of a node or an ID may allocate.
        support::AllocationScope scope;
        for (int i = 0; i < 10; ++i) {
            pool.Subscribe(1, b.handler());
            pool.Unsubscribe(1, b.handler());
            pool.Subscribe(2, c.handler());
            pool.Unsubscribe(2, c.handler());
        }
        EXPECT_EQ(scope.count(), 0u);
    }
    // ID 1 still has a. ID 2 keeps its entry but has no handlers, so it does not count.
    EXPECT_EQ(pool.EventHandlerCount(), 1);
    EXPECT_EQ(pool.Count(2), 0);
    // a takes itself off and puts d on in its delivery: d gets a's node, at the end of the list.
    pool.Subscribe(1, b.handler());
    // The list a, b turns into b, d while a is running. The first event still goes on to b and
    // reaches d last; the second starts at b. If d had taken a's old position along with its node,
    // it would come before b.
    a.during = [&] {
        pool.Unsubscribe(1, a.handler());
        pool.Subscribe(1, d.handler());
        a.during = nullptr;
    };
    pool.FireNow(nullptr, MakeEvent(1, 1));
    pool.FireNow(nullptr, MakeEvent(1, 2));
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "d:1", "b:2", "d:2"}));
    EXPECT_EQ(pool.EventHandlerCount(), 1);
    // The two subscriptions left on ID 1 are b and d.
    EXPECT_EQ(pool.Count(1), 2);
}

} // namespace
