/*
 * Gives pointer controls one common ID and fallbacks that ignore shift starts and the press delay.
 */
#include "game/car/components/CarPointerControl.h"

#include "game/core/UniqueIdGenerator.h"

namespace Game::Car {

int CarPointerControl::UniqueId() { return UniqueIdGenerator::Of<CarPointerControl>(); }
void CarPointerControl::OnShiftStart(float) {}
ShiftType CarPointerControl::GetShiftTypeAt(float) const { return GetShiftType(); }

} // namespace Game::Car
