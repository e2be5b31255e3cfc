#include "game/entity/CustomEntityHelper.h"

#include "game/entity/GameEntity.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Game::Entity {

fw::Entity* CustomEntityHelper::CreateEntity(engine::GameObject* entityInstance, fw::EntityGroup& entityGroup,
                                             const std::any&) {
    if (!entityInstance) return nullptr;
    if (entityGroup.Helper()) entityInstance->transform()->SetParent(entityGroup.Helper()->transform());
    if (auto* entity = entityInstance->GetComponent<GameEntity>()) return entity;
    return entityInstance->AddComponent<GameEntity>();
}

} // namespace Game::Entity
