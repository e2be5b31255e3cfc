#include "game/car/setting/SlopeSetting.h"

#include "platform/engine/FieldVisitor.h"

namespace Game::Car::Setting {

// Serialised fields by name, in declaration order.
void SlopeSetting::Visit(engine::FieldVisitor& v) {
    v.Field("maxDeceleration", maxDeceleration);
    v.Field("no2ForwardAcceleration", no2ForwardAcceleration);
    v.Field("maxVelocity", maxVelocity);
}

} // namespace Game::Car::Setting
