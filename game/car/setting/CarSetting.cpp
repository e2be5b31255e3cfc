/*
 * Passes a car's whole setup to a field visitor: plain values, curves, colours, the gear list and
 * the nested property records.
 */
#include "game/car/setting/CarSetting.h"

#include "platform/engine/FieldVisitor.h"

namespace Game::Car::Setting {

// Serialised fields by name, in declaration order.
void CarSetting::Visit(engine::FieldVisitor& v) {
    v.Field("gearInfos", gearInfos);
    v.Field("shiftInterval", shiftInterval);
    v.Field("perfectShiftAngle", perfectShiftAngle);
    v.Field("perfectShiftRange", perfectShiftRange);
    v.Field("lateShiftAngle", lateShiftAngle);
    v.Field("minShiftAngle", minShiftAngle);
    v.Field("pointerDownCurve", pointerDownCurve);
    // The nested records are held by value, so they are visited as part of this asset and are
    // never null.
    v.Field("dynamicControl", dynamicControl);
    v.Field("speedProperty", speedProperty);
    v.Field("no2Property", no2Property);
    v.Field("damageProperty", damageProperty);
    v.Field("perfectBoostEffect", perfectBoostEffect);
    v.Field("goodBoostEffect", goodBoostEffect);
    v.Field("lateBoostEffect", lateBoostEffect);
    v.Field("shiftPostBan", shiftPostBan);
    v.Field("lateShiftFXColor", lateShiftFXColor);
    v.Field("goodShiftFXColor", goodShiftFXColor);
    // May be empty: CarShiftFX then uses goodShiftFXColor for a Perfect shift.
    v.Field("perfectShiftFXColor", perfectShiftFXColor);
    // At 0 or below, CarShiftFX puts a flash out on its next update.
    v.Field("shiftFXConstantTime", shiftFXConstantTime);
    v.Field("shiftFXScaleCurve", shiftFXScaleCurve);
}

} // namespace Game::Car::Setting
