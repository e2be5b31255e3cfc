#pragma once

#include "platform/app/EntityGroup.h"

namespace Game::Entity {

// Turns a template instance into an entity: parents it under the group's helper object and returns
// its GameEntity, adding one when the object has none. Null for no object.
class CustomEntityHelper final : public fw::IEntityHelper {
public:
    fw::Entity* CreateEntity(engine::GameObject* entityInstance, fw::EntityGroup& entityGroup,
                             const std::any& userData) override;
};

} // namespace Game::Entity
