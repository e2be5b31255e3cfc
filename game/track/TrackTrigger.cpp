/*
 * Narrows trigger contacts to cars before passing them to the subclass, so an OnCarEnter reached
 * from here gets a non-null collider with a body.
 */
#include "game/track/TrackTrigger.h"

#include "game/car/CarEntity.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace Game::Level {

bool TrackTrigger::IsCarCollider(const physics::Collider* collider) {
    // A null collider and one without a body both give null here.
    const physics::Rigidbody* body = collider ? collider->attachedRigidbody() : nullptr;
    return body && body->gameObject()->GetComponent<Car::CarEntity>() != nullptr;
}

void TrackTrigger::OnTriggerEnter(physics::Collider* other) {
    if (IsCarCollider(other)) OnCarEnter(other);
}

} // namespace Game::Level
