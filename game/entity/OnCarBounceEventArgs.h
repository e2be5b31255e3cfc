#pragma once

#include "game/entity/GameEventBase.h"

namespace Game::GameEvent {

// A trampoline threw the car up (one event per bounce the trampoline handler accepts). The sender
// is the handler.
class OnCarBounceEventArgs final : public GameEventBase<OnCarBounceEventArgs> {
public:
    static OnCarBounceEventArgs* Create() { return Acquire(); }
    void Clear() override {}
};

} // namespace Game::GameEvent
