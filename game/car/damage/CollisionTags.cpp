/*
 * Looks up the object on the other side of a collision and compares its tag, with a missing
 * collider or object giving false.
 */
#include "game/car/damage/CollisionTags.h"

#include "game/util/GameTag.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace Game::Car {

bool IsIndeformable(const physics::Collision& collision) {
    const physics::Collider* other = collision.collider();
    return other && other->gameObject() && other->gameObject()->CompareTag(Utility::GameTag::Indeformable);
}

} // namespace Game::Car
