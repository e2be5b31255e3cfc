#pragma once

#include "game/entity/GameEventBase.h"

namespace Game::GameEvent {

// A hard hit knocked one of the car's parts off (a door, a bumper, the spoiler, ...). The sender
// is the part-dropping handler.
class OnCarPartDroppedEventArgs final : public GameEventBase<OnCarPartDroppedEventArgs> {
public:
    static OnCarPartDroppedEventArgs* Create() { return Acquire(); }
    void Clear() override {}
};

} // namespace Game::GameEvent
