#pragma once

#include "game/entity/SpecificEntityComponentBase.h"
#include "platform/app/IReference.h"

namespace Game::GameCamera {

class LevelCameraEntity;

// The short shot after a shift: on attach the rig cuts to its boost camera; once the boost blend
// time plus its hold time have passed (scaled time) it switches back to the follow camera and
// removes itself. The rig adds a fresh one on every shift, so a shift restarts the shot.
class LevelCameraBoost final : public Entity::SpecificEntityComponentBase<LevelCameraEntity>,
                               public fw::IReference {
public:
    static int UniqueId();
    int ID() const override { return UniqueId(); }
    // Seconds since the shot began.
    float Timer() const { return timer; }
    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void Clear() override { timer = 0.0f; }

    float timer = 0.0f;
};

} // namespace Game::GameCamera
