#pragma once

#include "game/entity/SpecificEntityComponentBase.h"

namespace Game::GameCamera {

class LevelCameraEntity;

// Added by the race evaluation: cuts to the evaluation camera, which looks at the car from the
// car's evaluation rail, left behind on the rig so that it stays where the car stopped. Once the
// evaluation blend and hold times have passed, the shot's look-at point is pinned there too (the
// car's LookAtPoint moves onto the rig), and the component removes itself.
class LevelEvaluationCamera final : public Entity::SpecificEntityComponentBase<LevelCameraEntity> {
public:
    static int UniqueId();
    int ID() const override { return UniqueId(); }
    float Timer() const { return timer; }
    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    float timer = 0.0f;
};

} // namespace Game::GameCamera
