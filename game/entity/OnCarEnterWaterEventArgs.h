#pragma once

#include "game/entity/GameEventBase.h"

namespace Game::GameEvent {

// A car dropped into the water of its level (the splash). Published by the car's water detector;
// the sender is that component.
class OnCarEnterWaterEventArgs final : public GameEventBase<OnCarEnterWaterEventArgs> {
public:
    // m/s, the car's downward speed as it met the surface (0 or more).
    float fallSpeed = 0.0f;

    static OnCarEnterWaterEventArgs* Create(float fallSpeed) {
        OnCarEnterWaterEventArgs* e = Acquire();
        e->fallSpeed = fallSpeed;
        return e;
    }
    // The factory sets every field.
    void Clear() override {}
};

} // namespace Game::GameEvent
