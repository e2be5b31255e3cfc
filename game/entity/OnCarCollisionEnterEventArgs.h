#pragma once

#include "game/entity/GameEventBase.h"
#include "platform/physics/Collision.h"

namespace Game::GameEvent {

// The car's body started touching another collider. `collision` is a copy of the physics step's
// record, so it can be read at the queued delivery later in the frame.
class OnCarCollisionEnterEventArgs final : public GameEventBase<OnCarCollisionEnterEventArgs> {
public:
    physics::Collision collision;

    static OnCarCollisionEnterEventArgs* Create(const physics::Collision& collision) {
        OnCarCollisionEnterEventArgs* e = Acquire();
        e->collision = collision;
        return e;
    }

    void Clear() override { collision = physics::Collision(); }
};

} // namespace Game::GameEvent
