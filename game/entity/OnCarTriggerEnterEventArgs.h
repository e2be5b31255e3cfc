#pragma once

#include "game/entity/GameEventBase.h"
#include "platform/engine/Ref.h"

namespace physics {
class Collider;
}

namespace Game::GameEvent {

// Something entered a trigger: the car's body entered one (`Other` is that trigger's collider), or
// something entered a velocity setter (`Other` is the setter's own collider). Reads null when the
// collider is destroyed before delivery.
class OnCarTriggerEnterEventArgs final : public GameEventBase<OnCarTriggerEnterEventArgs> {
public:
    engine::Ref<physics::Collider> Other;

    static OnCarTriggerEnterEventArgs* Create(const engine::Ref<physics::Collider>& other) {
        OnCarTriggerEnterEventArgs* e = Acquire();
        e->Other = other;
        return e;
    }

    void Clear() override { Other = nullptr; }
};

} // namespace Game::GameEvent
