#pragma once

#include "game/entity/GameEventBase.h"

namespace Game::GameEvent {

// The coin count was set to a different value: `Count` is the new count.
class OnCoinCountChangedEventArgs final : public GameEventBase<OnCoinCountChangedEventArgs> {
public:
    int Count = 0;

    static OnCoinCountChangedEventArgs* Create(int Count) {
        OnCoinCountChangedEventArgs* e = Acquire();
        e->Count = Count;
        return e;
    }

    // The fields keep their values in the pool; the factory sets all of them.
    void Clear() override {}
};

} // namespace Game::GameEvent
