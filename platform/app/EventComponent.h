#pragma once

#include "platform/app/EventPool.h"
#include "platform/app/GameEventArgs.h"
#include "platform/app/GameEventHandler.h"
#include "platform/engine/Behaviour.h"

namespace fw {

// The framework's event manager: game events published by anyone, delivered to the handlers
// subscribed to their ID. Events without handlers are dropped silently and an ID may have several
// handlers. Queued events (Fire) are delivered in this component's Update, in firing order; FireNow
// delivers inside the call. One instance sits on the framework's root object and registers itself
// in the ComponentRegistry.
class EventComponent final : public engine::Behaviour {
public:
    EventComponent();
    ~EventComponent() override;

    int EventHandlerCount() const { return pool_.EventHandlerCount(); }
    int EventCount() const { return pool_.EventCount(); }
    int Count(int id) const { return pool_.Count(id); }
    bool Check(int id, const GameEventHandler& handler) const { return pool_.Check(id, handler); }

    void Subscribe(int id, const GameEventHandler& handler) { pool_.Subscribe(id, handler); }
    void Unsubscribe(int id, const GameEventHandler& handler) { pool_.Unsubscribe(id, handler); }
    void SetDefaultHandler(const GameEventHandler& handler) { pool_.SetDefaultHandler(handler); }

    // Takes ownership of `e`; it goes back to the ReferencePool after delivery. Fire is safe from
    // any thread.
    void Fire(const void* sender, GameEventArgs* e) { pool_.Fire(sender, e); }
    void FireNow(const void* sender, GameEventArgs* e) { pool_.FireNow(sender, e); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    EventPool<GameEventArgs> pool_;
};

} // namespace fw
