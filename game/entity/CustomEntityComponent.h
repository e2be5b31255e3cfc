#pragma once

#include "game/entity/CustomEntityHelper.h"
#include "platform/app/EntityComponent.h"

namespace Game::Entity {

// The game's entity component of the framework (Framework::EntityComponent()). A show success is
// published immediately, so a show callback runs inside the manager's completion, in that frame;
// a show failure is queued.
class CustomEntityComponent final : public fw::EntityComponent {
public:
    CustomEntityComponent();
    CustomEntityComponent(const CustomEntityComponent&) = delete;
    ~CustomEntityComponent() override;

    void Awake() override;
    void OnDestroy() override;

protected:
    void OnShowEntitySuccess(fw::Entity* entity, float duration, const fw::UserData& userData) override;

private:
    CustomEntityHelper helper;
};

} // namespace Game::Entity
