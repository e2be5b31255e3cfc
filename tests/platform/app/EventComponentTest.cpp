/*
 * Tests the event component inside a running engine loop. Fire queues an event until the next
 * frame's update phase, while FireNow calls the handlers before it returns. The component
 * registers itself for lookup, and destroying its game object takes it out again and hands queued
 * events back to the reference pool.
 */
#include "platform/app/EventComponent.h"
#include "platform/app/ComponentRegistry.h"
#include "platform/app/ReferencePool.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TickEvent final : public fw::GameEventArgs {
public:
    static constexpr int kId = 41;
    int value = 0;
    int Id() const override { return kId; }
    void Clear() override { value = 0; }
};

// Records deliveries together with where in the frame they happened.
struct Recorder {
    std::vector<std::string> log;
    void On(const void*, fw::GameEventArgs& e) {
        // The phase tells the two ways of delivery apart: queued events arrive during Update,
        // immediate ones outside it.
        const bool inUpdate = engine::PlayerLoop::CurrentPhase() == engine::PlayerLoop::Phase::Update;
        log.push_back(std::to_string(static_cast<TickEvent&>(e).value) + (inUpdate ? "@update" : "@outside"));
    }
    // Binds this object's address, so a recorder must stay in place while an event can still reach
    // it.
    fw::GameEventHandler handler() { return fw::GameEventHandler::Bind<&Recorder::On>(this); }
};

class EventComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Reset();
        engine::Scene::Create("Launch");
        events = engine::GameObject::Create("Framework")->AddComponent<fw::EventComponent>();
    }
    void TearDown() override { engine::Runtime::Reset(); }

    // Takes the event from the reference pool. Passing it to Fire or FireNow hands it over, so
    // tests do not release it themselves.
    static TickEvent* Tick(int value) {
        auto* e = fw::ReferencePool::Acquire<TickEvent>();
        e->value = value;
        return e;
    }

    fw::EventComponent* events = nullptr;
};

TEST_F(EventComponentTest, RegistersItselfForTheFrameworkToFind) {
    EXPECT_EQ(fw::ComponentRegistry::Get<fw::EventComponent>(), events);
    engine::Object::DestroyImmediate(events->gameObject());
    EXPECT_EQ(fw::ComponentRegistry::Get<fw::EventComponent>(), nullptr);
}

TEST_F(EventComponentTest, FireIsDeliveredInTheNextUpdateAndFireNowAtOnce) {
    Recorder recorder;
    events->Subscribe(TickEvent::kId, recorder.handler());
    events->Fire(nullptr, Tick(1));
    events->FireNow(nullptr, Tick(2));
    events->Fire(nullptr, Tick(3));
    // Event 2 overtakes event 1, which was fired earlier but is still waiting in the queue.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"2@outside"}));
    EXPECT_EQ(events->EventCount(), 2);
    engine::PlayerLoop::RunFrame(1.0f / 60.0f);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"2@outside", "1@update", "3@update"}));
    EXPECT_EQ(events->EventCount(), 0);
}

TEST_F(EventComponentTest, AllowsEventsWithoutHandlersAndSeveralHandlers) {
    Recorder first, second;
    // Nobody has subscribed yet, and the component accepts that without an error.
    EXPECT_NO_THROW(events->FireNow(nullptr, Tick(1)));
    events->Subscribe(TickEvent::kId, first.handler());
    events->Subscribe(TickEvent::kId, second.handler());
    EXPECT_EQ(events->Count(TickEvent::kId), 2);
    EXPECT_TRUE(events->Check(TickEvent::kId, second.handler()));
    events->FireNow(nullptr, Tick(5));
    EXPECT_EQ(first.log.size(), 1u);
    EXPECT_EQ(second.log.size(), 1u);
    events->Unsubscribe(TickEvent::kId, first.handler());
    EXPECT_EQ(events->Count(TickEvent::kId), 1);
}

TEST_F(EventComponentTest, QueuedEventsGoBackToThePoolWhenTheComponentIsDestroyed) {
    events->Fire(nullptr, Tick(1));
    // Read after Fire, so the queued event is part of this count and must be missing from the one
    // taken after the destruction.
    const int using_ = fw::ReferencePool::GetInfo<TickEvent>().usingReferenceCount;
    engine::Object::DestroyImmediate(events->gameObject());
    EXPECT_EQ(fw::ReferencePool::GetInfo<TickEvent>().usingReferenceCount, using_ - 1);
}

} // namespace
