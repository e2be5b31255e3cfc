#pragma once

#include "game/level/SceneElement.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace engine {
class Animator;
class ParticleSystem;
class Transform;
} // namespace engine

namespace Game::Level {

// A trampoline on the track: a trigger on the Trampoline layer that throws a car entering it along
// its bounce direction, keeping the car's speed times speedAdjustFactor (CarTrampolineHandler does
// the throw), with a "Bounce" animation and particles.
class Trampoline final : public SceneElement {
public:
    // The animator trigger that plays the bounce, hashed once for every trampoline.
    static int BounceTriggerId();

    // The bounce transform's forward axis; world forward without one.
    math::Vector3 BounceDirection() const;
    float SpeedAdjustFactor() const { return speedAdjustFactor; }
    engine::Animator* Animator() const;
    const std::vector<engine::Ref<engine::ParticleSystem>>& BounceEffectFxs() const {
        return bounceEffectFxs;
    }

    // Sets the animator's "Bounce" trigger and plays every bounce effect with its children.
    void PlayBounceEffect();

    // Stops the bounce effects with their children and clears their live particles.
    void OnEnable() override;
    // Fields "animator", "bounceEffectFxs", "bounceDirectionTransform", "speedAdjustFactor".
    void Visit(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<engine::ParticleSystem>> bounceEffectFxs;
    engine::Ref<engine::Transform> bounceDirectionTransform;
    // Multiplies the car's speed on a bounce.
    float speedAdjustFactor = 1.0f;
};

} // namespace Game::Level
