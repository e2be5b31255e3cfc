#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/physics/CollisionListener.h"

namespace Game::Level {

// A trigger volume on the track that reacts when a car drives into it. Anything else that enters
// (a part knocked off the car flying as its own body, a boat) is ignored: only a collider whose body
// carries a CarEntity counts.
class TrackTrigger : public engine::Behaviour, public physics::CollisionListener {
public:
    // Whether `collider` belongs to a car's body.
    static bool IsCarCollider(const physics::Collider* collider);

    void OnTriggerEnter(physics::Collider* other) final;

protected:
    TrackTrigger() = default;
    TrackTrigger(const TrackTrigger&) = default;
    // A car's collider entered; a car with several colliders can arrive several times in one step.
    virtual void OnCarEnter(physics::Collider* other) = 0;
};

} // namespace Game::Level
