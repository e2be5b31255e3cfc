#pragma once

#include "game/entity/GameEventBase.h"

namespace Game::GameEvent {

// Something entered a jump platform's trigger: the platform's angle limits (degrees) and its time
// (seconds).
class OnPlayerEnterJumpingArea final : public GameEventBase<OnPlayerEnterJumpingArea> {
public:
    float minAngle = 0.0f;
    float maxAngle = 0.0f;
    float constTime = 0.0f;

    static OnPlayerEnterJumpingArea* Create(float minAngle, float maxAngle, float constTime) {
        OnPlayerEnterJumpingArea* e = Acquire();
        e->minAngle = minAngle;
        e->maxAngle = maxAngle;
        e->constTime = constTime;
        return e;
    }

    // The fields keep their values in the pool; the factory sets all of them.
    void Clear() override {}
};

} // namespace Game::GameEvent
