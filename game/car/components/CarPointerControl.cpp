#include "game/car/components/CarPointerControl.h"

#include "game/core/UniqueIdGenerator.h"

namespace Game::Car {

int CarPointerControl::UniqueId() { return UniqueIdGenerator::Of<CarPointerControl>(); }
void CarPointerControl::OnShiftStart(float) {}

} // namespace Game::Car
