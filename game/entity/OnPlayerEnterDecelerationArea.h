#pragma once

#include "game/entity/GameEventBase.h"

namespace Game::GameEvent {

// The deceleration stage began. Its publisher makes it with plain `new`; like every event it goes
// to the reference pool after delivery.
class OnPlayerEnterDecelerationArea final : public GameEventBase<OnPlayerEnterDecelerationArea> {
public:
    static OnPlayerEnterDecelerationArea* Create() {
        OnPlayerEnterDecelerationArea* e = Acquire();
        return e;
    }

    void Clear() override {}
};

} // namespace Game::GameEvent
