#pragma once

#include "game/car/CarEntity.h"
#include "game/car/ShiftType.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace Game::Car {

// The shift gauge's pointer, judged by the gearbox on every press. The 2D and 3D controls share
// this class's ID, so a car holds at most one and the gearbox finds it under UniqueId().
class CarPointerControl : public Entity::SpecificEntityComponentBase<CarEntity> {
public:
    static int UniqueId();
    int ID() const final { return UniqueId(); }

    // A judged shift starts: the pointer falls back by `decreaseAmount` degrees (2D) or hides (3D).
    virtual void OnShiftStart(float decreaseAmount);
    // The judgement for where the pointer stands now.
    virtual ShiftType GetShiftType() const = 0;
    // The judgement for a press the player made `secondsEarlier` before the game saw it (touch
    // latency; the player's shift-timing offset, negative for later): where the pointer stood then,
    // traced back along its motion over the last frame. 0, and this base version, judge where it
    // stands now.
    virtual ShiftType GetShiftTypeAt(float secondsEarlier) const;
};

} // namespace Game::Car
