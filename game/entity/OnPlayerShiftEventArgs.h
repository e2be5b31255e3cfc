#pragma once

#include "game/entity/GameEventBase.h"
#include "game/entity/ShiftType.h"

namespace Game::GameEvent {

// The gearbox judged a shift: the combo count after it, the judgement (Perfect, Good or Late) and
// the number of shifts so far.
class OnPlayerShiftEventArgs final : public GameEventBase<OnPlayerShiftEventArgs> {
public:
    int combos = 0;
    Game::Car::ShiftType ShiftType = Game::Car::ShiftType::Good;
    int totalShiftNums = 0;

    static OnPlayerShiftEventArgs* Create(int combos, Game::Car::ShiftType shiftType, int totalShiftNums) {
        OnPlayerShiftEventArgs* e = Acquire();
        e->combos = combos;
        e->ShiftType = shiftType;
        e->totalShiftNums = totalShiftNums;
        return e;
    }

    // The fields keep their values in the pool; the factory sets all of them.
    void Clear() override {}
};

} // namespace Game::GameEvent
