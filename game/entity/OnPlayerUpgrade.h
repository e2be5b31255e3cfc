#pragma once

#include "game/entity/GameEventBase.h"

namespace Game::GameEvent {

// An upgrade level was raised.
class OnPlayerUpgrade final : public GameEventBase<OnPlayerUpgrade> {
public:
    static OnPlayerUpgrade* Create() {
        OnPlayerUpgrade* e = Acquire();
        return e;
    }

    void Clear() override {}
};

} // namespace Game::GameEvent
