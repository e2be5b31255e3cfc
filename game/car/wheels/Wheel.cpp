#include "game/car/wheels/Wheel.h"

#include "platform/engine/FieldVisitor.h"

namespace Game::Car::Wheels {

void Wheel::Visit(engine::FieldVisitor& v) {
    v.Field("mass", mass);
    v.Field("radius", radius);
    v.Field("raycastCount", raycastCount);
    v.Field("raycastSkinLength", raycastSkinLength);
    v.Field("raycastLayerMask", raycastLayerMask);
}

} // namespace Game::Car::Wheels
