#pragma once

#include <span>

namespace engine {
class ParticleSystem;
class Transform;
} // namespace engine
namespace physics {
class Rigidbody;
}
namespace Game::Entity {
class EntityComponentBase;
}

namespace Game::Car {

// What the water components and the water effects need of the car entity they ride on. The car's
// entity logic implements it; a component bound to it refuses any other entity. Parts the car
// does not have read null (a missing buoyancy point is skipped).
class ICarWaterBody {
public:
    virtual ~ICarWaterBody() = default;

    virtual physics::Rigidbody* CarRigidbody() const = 0;
    // The box that stands for the body's volume: its world scale is the box's size.
    virtual engine::Transform* BodyVolumeTransform() const = 0;
    virtual engine::Transform* FrontBuoyancyForcePoint() const = 0;
    virtual engine::Transform* RearBuoyancyForcePoint() const = 0;
    // Whether the player is spending NO2 right now.
    virtual bool IsNo2Using() const = 0;
    // The air control that takes over when the car leaves the water: a new component for the car
    // (the entity takes it over), and its class ID for removing it; null / -1 when the car has none.
    virtual Entity::EntityComponentBase* CreateForceInAir() const = 0;
    virtual int ForceInAirComponentId() const = 0;
    // The exhaust smoke effects, stopped on the water.
    virtual std::span<engine::ParticleSystem* const> ExhaustSmoke() const = 0;
    virtual engine::Transform* LeftRearNonRotatePart() const = 0;
    virtual engine::Transform* RightRearNonRotatePart() const = 0;
};

} // namespace Game::Car
