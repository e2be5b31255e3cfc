#include "game/car/wheels/Wheel.h"

#include "platform/engine/FieldVisitor.h"

namespace Game::Car::Wheels {

void Wheel::Visit(engine::FieldVisitor& v)
{
    v.Field("mass", mass);
    v.Field("radius", radius);
    v.Field("raycastCount", raycastCount);
    v.Field("raycastSkinLength", raycastSkinLength);
    // Layer masks are stored as their bit pattern.
    int mask = static_cast<int>(raycastLayerMask);
    v.Field("raycastLayerMask", mask);
    raycastLayerMask = static_cast<std::uint32_t>(mask);
}

} // namespace Game::Car::Wheels
