#pragma once

#include "game/track/TrackTrigger.h"
#include "platform/engine/Ref.h"

namespace engine {
class Transform;
}
namespace physics {
class BoxCollider;
}

namespace Game::Level {

// A pad that sets a car's velocity to a fixed speed along a fixed direction. Its object carries the
// tag "VelocitySetter" and a trigger box; a car entering it fires OnCarTriggerEnterEventArgs with the
// pad's own collider (the car fires one too), and the car's CarTrampolineHandler applies the speed.
class VelocitySetter final : public TrackTrigger {
public:
    static constexpr const char* kTag = "VelocitySetter";

    // m/s.
    float Speed() const { return speed; }
    // Its forward axis is the direction; null on a broken level (the pad then does nothing).
    engine::Transform* Director() const;
    physics::BoxCollider* Collider() const;

    // Fields "Speed", "Director", "collider".
    void Visit(engine::FieldVisitor& visitor) override;

protected:
    void OnCarEnter(physics::Collider* other) override;

private:
    float speed = 30.0f;
    engine::Ref<engine::Transform> director;
    engine::Ref<physics::BoxCollider> collider;
};

} // namespace Game::Level
