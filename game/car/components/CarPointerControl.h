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
};

} // namespace Game::Car
