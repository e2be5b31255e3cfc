#pragma once

#include "game/core/GameLogicException.h"
#include "game/entity/EntityComponentBase.h"
#include "game/entity/GameEntityLogic.h"
#include "platform/app/TypeName.h"

#include <typeinfo>

namespace Game::Entity {

// A component that only works on entities of logic class T (CarEntity, LevelCameraEntity) and
// keeps its owner typed. Attaching it to an entity of another class throws, and the entity does
// not take it.
template <class T>
class SpecificEntityComponentBase : public EntityComponentBase {
public:
    GameEntityLogic* OwnerEntity() const override { return specificOwner; }

    void SetOwnerEntity(GameEntityLogic* owner) override {
        if (!owner) {
            specificOwner = nullptr;
            return;
        }
        T* typed = dynamic_cast<T*>(owner);
        if (!typed) {
            throw GameLogicException("组件 " + fw::TypeName::Full(typeid(*this)) + " 附加到的实体" +
                                     owner->Name() + ",类型" + fw::TypeName::Full(typeid(*owner)) +
                                     ",无法转换到类型 " + fw::TypeName::Full(typeid(T)) + " 上");
        }
        specificOwner = typed;
    }

    T* OwnerEntityType() const { return specificOwner; }

protected:
    T* specificOwner = nullptr;
};

} // namespace Game::Entity
