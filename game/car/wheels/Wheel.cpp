/*
 * Lists a wheel's mass, size and raycast settings for a field visitor under their serialised
 * names.
 */
#include "game/car/wheels/Wheel.h"

#include "platform/engine/FieldVisitor.h"

namespace Game::Car::Wheels {

void Wheel::Visit(engine::FieldVisitor& v) {
    using engine::FieldRange;
    // The ground weighting divides by the radius.
    v.Field("mass", mass, FieldRange::AtLeast(0.0));
    // Zero itself is excluded here, whereas the other limits in this list admit it.
    v.Field("radius", radius, FieldRange::Above(0.0));
    v.Field("raycastCount", raycastCount, FieldRange::AtLeast(0.0));
    v.Field("raycastSkinLength", raycastSkinLength, FieldRange::AtLeast(0.0));
    v.Field("raycastLayerMask", raycastLayerMask);
}

} // namespace Game::Car::Wheels
