/*
 * Passes the NO2 store settings to a field visitor; all default to 0 except the air acceleration,
 * which starts at 5.
 */
#include "game/car/setting/CarNO2Property.h"

#include "platform/engine/FieldVisitor.h"

namespace Game::Car::Setting {

// Serialised fields by name, in declaration order.
void CarNO2Property::Visit(engine::FieldVisitor& v) {
    v.Field("baseNO2Capacity", baseNO2Capacity);
    v.Field("no2ConsumeVelocity", no2ConsumeVelocity);
    v.Field("no2MinConsumption", no2MinConsumption);
    v.Field("baseNO2Acc", baseNO2Acc);
    // The fills are fractions: 0.25 with a capacity of 100 gives back 25.
    v.Field("perfectShiftNO2Fill", perfectShiftNO2Fill);
    v.Field("goodShiftNO2Fill", goodShiftNO2Fill);
    v.Field("lateShiftNO2Fill", lateShiftNO2Fill);
    v.Field("no2InAirAccelerationForce", no2InAirAccelerationForce);
}

} // namespace Game::Car::Setting
