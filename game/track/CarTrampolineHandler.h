#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace fw {
class GameEventArgs;
}
namespace physics {
class Collider;
}
namespace Game::Level {
class Trampoline;
}

namespace Game::Car {

// Throws the car off trampolines and applies velocity setters, from the triggers the car enters
// (OnCarTriggerEnterEventArgs). A trampoline bounces the car once within TrampolineIgnoreTime:
// several of the car's colliders entering it together, or the car sliding over it, bounce it once.
class CarTrampolineHandler final : public Entity::SpecificEntityComponentBase<CarEntity> {
public:
    // s of game time during which a trampoline that has bounced the car ignores it.
    static constexpr float TrampolineIgnoreTime = 1.0f;

    struct TrampolineUsedRecord {
        engine::Ref<Level::Trampoline> trampoline;
        // s left.
        float ignoreTime = 0.0f;
    };

    static int UniqueId();
    int ID() const override { return UniqueId(); }

    const std::vector<TrampolineUsedRecord>& TrampolineUsedRecords() const { return trampolineUsedRecords; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;
    // Counts the records down by the frame time and drops the expired ones.
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    // What the trigger event does with the collider it carries: a trampoline (Trampoline layer)
    // bounces the car, a velocity setter (tag "VelocitySetter") sets its velocity, anything else is
    // ignored.
    void OnTriggerEnter(physics::Collider* other);

private:
    void OnTriggerEvent(const void* sender, fw::GameEventArgs& e);
    void Bounce(Level::Trampoline& trampoline);
    bool IsIgnored(const Level::Trampoline& trampoline) const;

    std::vector<TrampolineUsedRecord> trampolineUsedRecords;
    bool subscribed = false;
};

} // namespace Game::Car
