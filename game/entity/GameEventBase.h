#pragma once

#include "game/core/UniqueIdGenerator.h"
#include "platform/app/GameEventArgs.h"
#include "platform/app/ReferencePool.h"

namespace Game::GameEvent {

// What every game event class has: its class-wide ID (drawn on first use), Id(), a pooled object
// for its factory, and a checked cast for handlers, which receive the event as its base:
//
//     void OnShift(const void* sender, fw::GameEventArgs& e) {
//         auto* shift = OnPlayerShiftEventArgs::From(e);
//         if (!shift) return;
//         ...
//     }
template <class Derived>
class GameEventBase : public fw::GameEventArgs {
public:
    static int UniqueId() { return UniqueIdGenerator::Of<Derived>(); }
    int Id() const override { return UniqueId(); }

    // `e` as this exact class, or null when it is another event.
    static Derived* From(fw::GameEventArgs& e) {
        return e.Id() == UniqueId() ? static_cast<Derived*>(&e) : nullptr;
    }

protected:
    // An object from the reference pool, for the class's factory to fill.
    static Derived* Acquire() { return fw::ReferencePool::Acquire<Derived>(); }
};

} // namespace Game::GameEvent
