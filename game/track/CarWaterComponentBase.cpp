/*
 * Ties a water component to its car: an owner is accepted only if it is also an ICarWaterBody, and
 * that typed pointer is kept beside the base's owner.
 */
#include "game/track/CarWaterComponentBase.h"

#include "game/core/GameLogicException.h"
#include "game/entity/GameEntityLogic.h"
#include "platform/app/TypeName.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <typeinfo>

namespace Game::Car {

void CarWaterComponentBase::SetOwnerEntity(Entity::GameEntityLogic* owner) {
    if (!owner) {
        EntityComponentBase::SetOwnerEntity(nullptr);
        car = nullptr;
        return;
    }
    auto* typed = dynamic_cast<ICarWaterBody*>(owner);
    if (!typed) {
        throw GameLogicException("组件 " + fw::TypeName::Full(typeid(*this)) + " 附加到的实体" +
                                 owner->Name() + ",类型" + fw::TypeName::Full(typeid(*owner)) +
                                 ",无法转换到类型 " + fw::TypeName::Full(typeid(ICarWaterBody)) + " 上");
    }
    // Reached only after the cast succeeded, so a refused entity leaves the base's owner and car
    // as they were.
    EntityComponentBase::SetOwnerEntity(owner);
    car = typed;
}

// A forward of (0, 0.5, 0.866) gives +30.
float PitchAngle(const math::Quaternion& rotation) {
    return math::Vector3::SignedAngle(rotation * math::Vector3::forward, math::Vector3::forward,
                                      math::Vector3::right);
}

} // namespace Game::Car
