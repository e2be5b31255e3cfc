#include "game/entity/EntityUtility.h"

#include "game/entity/EntitySystem.h"
#include "game/entity/GameEntityLogic.h"
#include "platform/task/TaskCompletionSource.h"

#include <stdexcept>

namespace Game::Entity {

int EntityUtility::ShowEntity(std::string_view entityAssetPath, std::string_view groupName,
                              std::function<void(GameEntityLogic*)> onShowComplete) {
    EntitySystem* entities = EntitySystem::Get();
    return entities ? entities->ShowEntity(entityAssetPath, groupName, std::move(onShowComplete)) : -1;
}

task::Task<GameEntityLogic*> EntityUtility::ShowEntityAsync(std::string entityAssetPath,
                                                            std::string groupName,
                                                            std::function<void()> onComplete) {
    task::TaskCompletionSource<GameEntityLogic*> source;
    auto failed = [entityAssetPath] {
        return std::make_exception_ptr(
            std::runtime_error("showing the entity " + entityAssetPath + " failed"));
    };
    EntitySystem* entities = EntitySystem::Get();
    if (!entities) {
        source.TrySetException(failed());
        return source.GetTask();
    }
    try {
        entities->ShowEntity(
            entityAssetPath, groupName,
            [source, onComplete = std::move(onComplete)](GameEntityLogic* logic) mutable {
                source.TrySetResult(logic);
                if (onComplete) onComplete();
            },
            [source, failed]() mutable { source.TrySetException(failed()); });
    } catch (...) {
        source.TrySetException(std::current_exception());
    }
    return source.GetTask();
}

void EntityUtility::HideEntity(int entityId) {
    if (EntitySystem* entities = EntitySystem::Get()) entities->HideEntity(entityId);
}

void EntityUtility::HideEntity(GameEntityLogic* entity) {
    if (EntitySystem* entities = EntitySystem::Get()) entities->HideEntity(entity);
}

void EntityUtility::TryStopEntityLoading(int id) {
    EntitySystem* entities = EntitySystem::Get();
    if (entities && entities->IsEntityLoading(id)) entities->HideEntity(id);
}

} // namespace Game::Entity
