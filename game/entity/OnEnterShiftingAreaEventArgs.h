#pragma once

#include "game/entity/GameEventBase.h"
#include "game/entity/ShiftType.h"

namespace Game::GameEvent {

// The shift pointer entered the gauge area of `shiftType`.
class OnEnterShiftingAreaEventArgs final : public GameEventBase<OnEnterShiftingAreaEventArgs> {
public:
    Game::Car::ShiftType shiftType = Game::Car::ShiftType::Good;

    static OnEnterShiftingAreaEventArgs* Create(Game::Car::ShiftType shiftType) {
        OnEnterShiftingAreaEventArgs* e = Acquire();
        e->shiftType = shiftType;
        return e;
    }

    // The fields keep their values in the pool; the factory sets all of them.
    void Clear() override {}
};

} // namespace Game::GameEvent
