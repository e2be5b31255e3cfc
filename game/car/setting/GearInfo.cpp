#include "game/car/setting/GearInfo.h"

#include "platform/engine/FieldVisitor.h"

namespace Game::Car::Setting {

// Serialised fields by name, in declaration order.
void GearInfo::Visit(engine::FieldVisitor& v) {
    v.Field("pointerMaxSpeed", pointerMaxSpeed);
    v.Field("pointerSpeedCurve", pointerSpeedCurve);
    v.Field("pointerDecreaseAmount", pointerDecreaseAmount);
}

} // namespace Game::Car::Setting
