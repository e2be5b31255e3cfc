#pragma once

#include "game/entity/SpecificEntityComponentBase.h"
#include "platform/engine/Ref.h"

namespace engine {
class Transform;
}

namespace Game::GameCamera {

class LevelCameraEntity;

// Keeps the rig's free cameras (those without a tracked-dolly body) on the car's focus target:
// whenever the target car's focus-target updater names another target, they follow and look at
// it. Waits while there is no car or no target.
class LevelCameraFocusUpdater final : public Entity::SpecificEntityComponentBase<LevelCameraEntity> {
public:
    static int UniqueId();
    int ID() const override { return UniqueId(); }
    engine::Transform* CurrentTargetTransform() const { return currentTargetTransform.get(); }
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    engine::Ref<engine::Transform> currentTargetTransform;
};

} // namespace Game::GameCamera
