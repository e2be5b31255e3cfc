#pragma once

#include "game/entity/ShiftType.h"

namespace Game::Car::Setting {

class CarSetting;
class CarNO2Property;
class CarSpeedProperty;

// Values combined from the car's settings and the player's upgrade rows, written once here so that
// every consumer combines them the same way. Callers look the rows up (a missing row is the table's
// error) and compute each value once, when their component is attached, so an upgrade bought between
// races takes effect from the next race.

// The engine's base speed, m/s: baseSpeed x (1 + the Power row's UpgradeEffect).
float EngineBaseSpeed(const CarSpeedProperty& speed, float powerUpgradeEffect);
// The NO2 store size: baseNO2Capacity x (1 + the Boost row's UpgradeEffect).
float NO2Capacity(const CarNO2Property& no2, float boostUpgradeEffect);
// Factor on the 2D pointer's speed: the Power row's PointerSpeedMultiplier under variant logic A,
// else 1.
float PointerSpeedMultiplier(bool variantLogicIsA, float powerPointerSpeedMultiplier);
// Factor on the slope speed cap: the Power row's NO2MaxSpeedMultiplier under variant logic A, else 1.
float SlopeSpeedCapMultiplier(bool variantLogicIsA, float powerNO2MaxSpeedMultiplier);
// Shifts one race allows: one per gear (none when the car has no gears).
int ShiftsPerRace(const CarSetting& car);

// Judges a pointer angle on the 2D gauge (deg, 0-180): below minShiftAngle NotReady; above
// lateShiftAngle Late; strictly inside perfectShiftAngle +- perfectShiftRange Perfect; else Good.
// The checks run in that order, so overlapping windows resolve the same way everywhere.
ShiftType JudgeShiftAngle(const CarSetting& car, float pointerAngle);

} // namespace Game::Car::Setting
