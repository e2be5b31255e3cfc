#pragma once

#include "game/core/System.h"
#include "platform/app/IReference.h"

#include <functional>
#include <string_view>
#include <vector>

namespace fw {
class GameEventArgs;
}

namespace Game::Entity {

class GameEntityLogic;

// Shows and hides entities through the game's entity component and turns its show events back
// into per-request callbacks. IDs count from 1.
//
// A failed show calls the request's failure callable (the framework logs the reason), so an
// awaiting caller learns of it instead of waiting for ever.
class EntitySystem final : public System<EntitySystem> {
public:
    class ShowEntityCallbacks final : public fw::IReference {
    public:
        std::function<void(GameEntityLogic*)> onShowComplete;
        std::function<void()> onShowFailure;
        int entityId = 0;
        void Clear() override {
            onShowComplete = nullptr;
            onShowFailure = nullptr;
            entityId = 0;
        }
    };

    // `entityAssetPath` is short ("Car"); the ID of the show, or −1 without an entity component.
    // An unknown group throws the framework's exception.
    int ShowEntity(std::string_view entityAssetPath, std::string_view groupName,
                   std::function<void(GameEntityLogic*)> onShowComplete,
                   std::function<void()> onShowFailure = nullptr);
    bool IsEntityLoading(int id) const;
    void HideEntity(GameEntityLogic* entityLogic);
    // IDs of 0 and below are ignored.
    void HideEntity(int id);

    void OnDisable() override;

protected:
    void OnCreated() override;

private:
    friend class Game::SystemBase;
    EntitySystem() = default;
    void OnShowSuccess(const void* sender, fw::GameEventArgs& e);
    void OnShowFailure(const void* sender, fw::GameEventArgs& e);
    void Subscribe(bool on);
    // Hands a request's record back to its pool once it is answered or cancelled.
    void Forget(ShowEntityCallbacks* callbacks);

    int entityId = 0;
    bool subscribed = false;
    // Requests the framework has not answered yet. A cancelled load is dropped by the framework
    // without an answer, so its record is returned from here.
    std::vector<ShowEntityCallbacks*> pending;
};

} // namespace Game::Entity
