#include "game/car/setting/CarSpeedProperty.h"

#include "platform/engine/FieldVisitor.h"

namespace Game::Car::Setting {

// Serialised fields by name, in declaration order.
void CarSpeedProperty::Visit(engine::FieldVisitor& v) {
    v.Field("baseSpeed", baseSpeed);
    v.Field("maxTorqueForce", maxTorqueForce);
    v.Field("torqueForceCurve", torqueForceCurve);
}

} // namespace Game::Car::Setting
