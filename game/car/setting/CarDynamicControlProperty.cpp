/*
 * Passes the lift, air control and collision spin settings to a field visitor. The first four
 * default to 0, while the collision spin values start with working numbers.
 */
#include "game/car/setting/CarDynamicControlProperty.h"

#include "platform/engine/FieldVisitor.h"

namespace Game::Car::Setting {

// Serialised fields by name, in declaration order.
void CarDynamicControlProperty::Visit(engine::FieldVisitor& v) {
    v.Field("upForce", upForce);
    v.Field("rotForceInAirNormal", rotForceInAirNormal);
    v.Field("no2RotForceInAir", no2RotForceInAir);
    v.Field("maxAngularSpeed", maxAngularSpeed);
    v.Field("collisionAngularVelocityIncreaseMaxSpeed", collisionAngularVelocityIncreaseMaxSpeed);
    // The two speeds bound the spin: by default none at 1 m/s and the full 1.5 rad/s from 20 m/s
    // up.
    v.Field("collisionAngularVelocityMaxIncreaseCorrespondMinSpeed",
            collisionAngularVelocityMaxIncreaseCorrespondMinSpeed);
    v.Field("collisionAngularVelocityMaxIncreaseCorrespondMaxSpeed",
            collisionAngularVelocityMaxIncreaseCorrespondMaxSpeed);
    v.Field("collisionAngularVelocityIncreaseIntervalTime", collisionAngularVelocityIncreaseIntervalTime);
}

} // namespace Game::Car::Setting
