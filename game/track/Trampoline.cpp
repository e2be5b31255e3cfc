/*
 * Holds a trampoline's throw direction and speed factor for others to read, and plays its
 * animation and particles on request. Nothing here moves a car. The referenced objects are
 * optional: each is tested before use, so a missing one only drops its part of the effect.
 */
#include "game/track/Trampoline.h"

#include "platform/engine/Animator.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Transform.h"

namespace Game::Level {

int Trampoline::BounceTriggerId() {
    static const int id = engine::Animator::StringToHash("Bounce");
    return id;
}

engine::Animator* Trampoline::Animator() const { return animator.get(); }

math::Vector3 Trampoline::BounceDirection() const {
    const engine::Transform* direction = bounceDirectionTransform.get();
    // The fallback keeps the result a usable direction.
    return direction ? direction->forward() : math::Vector3::forward;
}

void Trampoline::Visit(engine::FieldVisitor& v) {
    v.Field("animator", animator);
    v.Field("bounceEffectFxs", bounceEffectFxs);
    v.Field("bounceDirectionTransform", bounceDirectionTransform);
    v.Field("speedAdjustFactor", speedAdjustFactor);
}

void Trampoline::OnEnable() {
    for (const auto& fx : bounceEffectFxs) {
        // Effects left over from an earlier use, or set to play by themselves, would otherwise
        // show before the first bounce.
        if (engine::ParticleSystem* system = fx.get())
            system->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    }
}

void Trampoline::PlayBounceEffect() {
    if (engine::Animator* bounce = animator.get()) bounce->SetTrigger(BounceTriggerId());
    for (const auto& fx : bounceEffectFxs) {
        if (engine::ParticleSystem* system = fx.get()) system->Play(true);
    }
}

} // namespace Game::Level
