/*
 * Passes the collision damage settings to a field visitor, each under its own name.
 */
#include "game/car/setting/CarDamageProperty.h"

#include "platform/engine/FieldVisitor.h"

namespace Game::Car::Setting {

// Serialised fields by name, in declaration order.
void CarDamageProperty::Visit(engine::FieldVisitor& v) {
    v.Field("collideMeshDeformMinCollideSpeed", collideMeshDeformMinCollideSpeed);
    v.Field("collideMeshDeformRadius", collideMeshDeformRadius);
    v.Field("collideMeshDeformMaxReplacement", collideMeshDeformMaxReplacement);
    // Separate from the dent threshold, though both default to 10 m/s, so dents and dropped parts
    // can be tuned apart.
    v.Field("dropPartMinCollideSpeed", dropPartMinCollideSpeed);
    v.Field("dropPartMinCountByCollide", dropPartMinCountByCollide);
    // Defaults to 0 like the minimum, which allows no dropped parts until it is raised.
    v.Field("dropPartMaxCountByCollide", dropPartMaxCountByCollide);
    v.Field("dropPartMaxDistanceToCollisionCenter", dropPartMaxDistanceToCollisionCenter);
}

} // namespace Game::Car::Setting
