#pragma once

#include "game/car/setting/CarDamageProperty.h"
#include "game/car/setting/CarDynamicControlProperty.h"
#include "game/car/setting/CarNO2Property.h"
#include "game/car/setting/CarSpeedProperty.h"
#include "game/car/setting/GearInfo.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"

#include <vector>

namespace engine {
class FieldVisitor;
}

namespace Game::Car::Setting {

// Everything about one car: gears and shift gauge, speed and drive force, NO2, air behaviour and
// damage thresholds. Shared read-only by every instance of the car's template; the sub-records
// belong to this asset alone.
class CarSetting {
public:
    // One entry per gear; the count is also the number of shifts a race allows.
    const std::vector<GearInfo>& GearInfos() const { return gearInfos; }
    // Duration of the gauge pointer's fall after a shift, s.
    float ShiftInterval() const { return shiftInterval; }
    // Centre and half-width of the Perfect window on the 0-180 gauge, deg.
    float PerfectShiftAngle() const { return perfectShiftAngle; }
    float PerfectShiftRange() const { return perfectShiftRange; }
    // Above this angle a shift is Late, deg.
    float LateShiftAngle() const { return lateShiftAngle; }
    // Below this angle a press is ignored, deg.
    float MinShiftAngle() const { return minShiftAngle; }
    // Easing of the pointer's fall over ShiftInterval.
    const math::AnimationCurve& PointerDownCurve() const { return pointerDownCurve; }
    const CarDynamicControlProperty& DynamicControl() const { return dynamicControl; }
    const CarSpeedProperty& SpeedProperty() const { return speedProperty; }
    const CarNO2Property& No2Property() const { return no2Property; }
    const CarDamageProperty& DamageProperty() const { return damageProperty; }
    // Added to the engine's target speed on a Perfect / Good / Late shift, as a multiple of the
    // base speed.
    float PerfectBoostEffect() const { return perfectBoostEffect; }
    float GoodBoostEffect() const { return goodBoostEffect; }
    float LateBoostEffect() const { return lateBoostEffect; }
    // Cooldown after a shift during which presses are ignored, s.
    float ShiftPostBan() const { return shiftPostBan; }
    // Kept with the asset: the shift effects switch off on a Late shift and never read it.
    const math::Color& LateShiftFXColor() const { return lateShiftFXColor; }
    // Tyre flame start colour on a Good shift.
    const math::Color& GoodShiftFXColor() const { return goodShiftFXColor; }
    // Tyre flame start colour on a Perfect shift, indexed by the shift's combo count.
    const std::vector<math::Color>& PerfectShiftFXColor() const { return perfectShiftFXColor; }
    // Lifetime of the shift effect, s.
    float ShiftFXConstantTime() const { return shiftFXConstantTime; }
    // Scale of the shift effect over its life (0 at the start, 1 at the end).
    const math::AnimationCurve& ShiftFXScaleCurve() const { return shiftFXScaleCurve; }

    void Visit(engine::FieldVisitor& visitor);

private:
    std::vector<GearInfo> gearInfos;
    float shiftInterval = 0.0f;
    float perfectShiftAngle = 0.0f;
    float perfectShiftRange = 0.0f;
    float lateShiftAngle = 0.0f;
    float minShiftAngle = 0.0f;
    math::AnimationCurve pointerDownCurve;
    CarDynamicControlProperty dynamicControl;
    CarSpeedProperty speedProperty;
    CarNO2Property no2Property;
    CarDamageProperty damageProperty;
    float perfectBoostEffect = 0.0f;
    float goodBoostEffect = 0.0f;
    float lateBoostEffect = 0.0f;
    float shiftPostBan = 0.0f;
    math::Color lateShiftFXColor;
    math::Color goodShiftFXColor;
    std::vector<math::Color> perfectShiftFXColor;
    float shiftFXConstantTime = 0.0f;
    math::AnimationCurve shiftFXScaleCurve;
};

} // namespace Game::Car::Setting
