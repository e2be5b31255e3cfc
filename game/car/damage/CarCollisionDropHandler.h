#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"
#include "platform/engine/Ref.h"
#include "platform/physics/ContactPoint.h"

#include <vector>

namespace engine {
class GameObject;
}
namespace fw {
class GameEventArgs;
}
namespace physics {
class Collision;
class Rigidbody;
} // namespace physics

namespace Game::Car {

// Knocks a few of the car's loose parts (CarEntity::DroppablePartsObjects) off in hard collisions:
// each becomes a free rigid body that keeps the car's forward motion and tumbles away. A collision
// counts unless the other collider is tagged "indeformable" or its relative speed is below the
// setting's dropPartMinCollideSpeed; it then drops up to a random count in
// [dropPartMinCountByCollide, dropPartMaxCountByCollide] (at least one part is always looked at) of
// the parts, in a fresh random order, that lie within dropPartMaxDistanceToCollisionCenter of a
// contact point. A dropped part never drops again in the same race.
//
// On attach it adds a CarPartsReset when the car has none (which records where every part sits);
// on detach the dropped parts lose their bodies and colliders and stay where they are until that
// reset, detached after this component, puts them back.
class CarCollisionDropHandler final : public Entity::SpecificEntityComponentBase<CarEntity> {
public:
    static int UniqueId();
    int ID() const override { return UniqueId(); }

    void OnComponentAttach() override;
    void OnComponentDetach() override;

    // What happens for the car's collision event.
    void HandleCollision(const physics::Collision& collision);
    // Knocks `partObject` off: a rigid body (its own when it has one) with interpolation, the car's
    // velocity without its downward part, a random spin; then it leaves the car for the root of
    // its scene on the Default layer, with its mesh collider switched on when it has one. Fires
    // OnCarPartDroppedEventArgs (queued) for each part knocked off.
    void DropPartObject(engine::GameObject* partObject);

    // The parts dropped so far (the deformation handler skips their panels).
    const std::vector<engine::Ref<engine::GameObject>>& DroppedPartObjectSet() const {
        return droppedPartObjectSet;
    }
    bool IsDropped(const engine::GameObject* partObject) const;
    const std::vector<engine::Ref<physics::Rigidbody>>& DroppedPartsRigidbodies() const {
        return droppedPartsRigidbodies;
    }

private:
    void OnCarCollisionEnter(const void* sender, fw::GameEventArgs& e);

    std::vector<engine::Ref<physics::Rigidbody>> droppedPartsRigidbodies;
    // Few parts, so a list with a membership test stands in for the set.
    std::vector<engine::Ref<engine::GameObject>> droppedPartObjectSet;
    std::vector<physics::ContactPoint> cacheContactPoints;
    std::vector<engine::Ref<engine::GameObject>> shuffledDroppableObjects;
    bool subscribed = false;
};

} // namespace Game::Car
