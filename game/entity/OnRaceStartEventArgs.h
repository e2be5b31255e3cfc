#pragma once

#include "game/entity/GameEventBase.h"

namespace Game::GameEvent {

// The race started (the first touch on the ready screen). The factory is named Ceate.
class OnRaceStartEventArgs final : public GameEventBase<OnRaceStartEventArgs> {
public:
    static OnRaceStartEventArgs* Ceate() {
        OnRaceStartEventArgs* e = Acquire();
        return e;
    }

    void Clear() override {}
};

} // namespace Game::GameEvent
