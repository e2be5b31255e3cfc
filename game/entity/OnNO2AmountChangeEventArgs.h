#pragma once

#include "game/entity/GameEventBase.h"

namespace Game::GameEvent {

// NO2 was filled or consumed: `percent` is the amount over the capacity after the change, 0 to 1.
class OnNO2AmountChangeEventArgs final : public GameEventBase<OnNO2AmountChangeEventArgs> {
public:
    float percent = 0.0f;

    static OnNO2AmountChangeEventArgs* Create(float percent) {
        OnNO2AmountChangeEventArgs* e = Acquire();
        e->percent = percent;
        return e;
    }

    // The fields keep their values in the pool; the factory sets all of them.
    void Clear() override {}
};

} // namespace Game::GameEvent
