/*
 * Decides whether a collision is strong enough to act on, by tag first and then by relative speed.
 */
#include "game/car/damage/DamageHit.h"

#include "game/util/GameTag.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace Game::Car {

bool IsIndeformable(const physics::Collision& collision) {
    const physics::Collider* other = collision.collider();
    return other && other->gameObject() && other->gameObject()->CompareTag(Utility::GameTag::Indeformable);
}

bool IsHardHit(const physics::Collision& collision, float minSpeed) {
    // Written as "not below", so a speed of 10 against a minSpeed of 10 passes.
    return !IsIndeformable(collision) && !(collision.relativeVelocity().magnitude() < minSpeed);
}

} // namespace Game::Car
