#pragma once

#include "game/entity/GameEventBase.h"

namespace Game::GameEvent {

// The application gained (true) or lost focus, after the player data store handled it.
class OnGameFocusChangedEventArgs final : public GameEventBase<OnGameFocusChangedEventArgs> {
public:
    bool isFocus = false;

    static OnGameFocusChangedEventArgs* Create(bool isFocus) {
        OnGameFocusChangedEventArgs* e = Acquire();
        e->isFocus = isFocus;
        return e;
    }

    // The fields keep their values in the pool; the factory sets all of them.
    void Clear() override {}
};

} // namespace Game::GameEvent
