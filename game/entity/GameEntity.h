#pragma once

#include "platform/app/Entity.h"

namespace Game::Entity {

// The framework entity on every entity's root object. The logic is part of the template (found on
// the same object when the instance is new, never added at run time); exceptions from the logic's
// OnInit and OnRecycle are logged and dropped so one broken entity does not stop the manager.
class GameEntity final : public fw::Entity {
public:
    void OnInit(int entityId, std::string_view entityAssetName, fw::EntityGroup* entityGroup,
                bool isNewInstance, const fw::UserData& userData) override;
    void OnRecycle() override;
};

} // namespace Game::Entity
