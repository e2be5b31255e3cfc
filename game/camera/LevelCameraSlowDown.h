#pragma once

#include "game/entity/SpecificEntityComponentBase.h"

namespace Game::GameCamera {

class LevelCameraEntity;

// Added when the deceleration stage begins: switches the rig to the level type's slow-down shot
// (water, air, or slope for any other) and flies it along the car's matching rail; a running boost
// shot is dropped.
class LevelCameraSlowDown final : public Entity::SpecificEntityComponentBase<LevelCameraEntity> {
public:
    static int UniqueId();
    int ID() const override { return UniqueId(); }
    void OnComponentAttach() override;
};

} // namespace Game::GameCamera
