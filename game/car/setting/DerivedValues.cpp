/*
 * Combines car settings with upgrade effects and judges shifts, using only the arguments and
 * keeping no state. Upgrade effects are added to 1, so 0 leaves the base value unchanged.
 */
#include "game/car/setting/DerivedValues.h"

#include "game/car/setting/CarSetting.h"

namespace Game::Car::Setting {

float EngineBaseSpeed(const CarSpeedProperty& speed, float powerUpgradeEffect) {
    // The effect is a fraction, not a percentage: base speed 50 with effect 0.1 gives 55 m/s.
    return speed.BaseSpeed() * (1.0f + powerUpgradeEffect);
}

float NO2Capacity(const CarNO2Property& no2, float boostUpgradeEffect) {
    return no2.BaseNO2Capacity() * (1.0f + boostUpgradeEffect);
}

float PointerSpeedMultiplier(bool variantLogicIsA, float powerPointerSpeedMultiplier) {
    return variantLogicIsA ? powerPointerSpeedMultiplier : 1.0f;
}

float SlopeSpeedCapMultiplier(bool variantLogicIsA, float powerNO2MaxSpeedMultiplier) {
    return variantLogicIsA ? powerNO2MaxSpeedMultiplier : 1.0f;
}

int ShiftsPerRace(const CarSetting& car) { return static_cast<int>(car.GearInfos().size()); }

ShiftType JudgeShiftAngle(const CarSetting& car, float pointerAngle) {
    if (pointerAngle < car.MinShiftAngle()) return ShiftType::NotReady;
    if (pointerAngle > car.LateShiftAngle()) return ShiftType::Late;
    // Both window edges are excluded: with a perfect angle of 90 and a range of 10, 80 and 100 are
    // Good while 81 is Perfect.
    const float low = car.PerfectShiftAngle() - car.PerfectShiftRange();
    const float high = car.PerfectShiftAngle() + car.PerfectShiftRange();
    if (pointerAngle > low && pointerAngle < high) return ShiftType::Perfect;
    return ShiftType::Good;
}

} // namespace Game::Car::Setting
