#pragma once

#include "platform/task/Task.h"

#include <functional>
#include <string>
#include <string_view>

namespace Game::Entity {

class GameEntityLogic;

// Class-wide helpers to show and hide entities. The awaitable shows end with std::runtime_error
// naming the template when the show fails, so the caller's flow can report it.
class EntityUtility {
public:
    // −1 without an entity system.
    static int ShowEntity(std::string_view entityAssetPath, std::string_view groupName,
                          std::function<void(GameEntityLogic*)> onShowComplete);
    static task::Task<GameEntityLogic*> ShowEntityAsync(std::string entityAssetPath, std::string groupName,
                                                        std::function<void()> onComplete = nullptr);
    // The shown logic as a T, null when it is of another class.
    template <class T>
    static task::Task<T*> ShowEntityAsync(std::string entityAssetPath, std::string groupName,
                                          std::function<void()> onComplete = nullptr) {
        GameEntityLogic* logic =
            co_await ShowEntityAsync(std::move(entityAssetPath), std::move(groupName), std::move(onComplete));
        co_return dynamic_cast<T*>(logic);
    }
    static void HideEntity(int entityId);
    static void HideEntity(GameEntityLogic* entity);
    // Cancels a show that is still loading; nothing for one that has finished.
    static void TryStopEntityLoading(int id);
};

} // namespace Game::Entity
