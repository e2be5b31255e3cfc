#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/math/Bounds.h"
#include "platform/physics/PhysicMaterial.h"

#include <memory>

namespace physics {

class Rigidbody;

namespace detail {
class World;
struct ColliderState;
struct ShapeDesc;
} // namespace detail

// Base of the collision shapes. A collider is enabled (Behaviour::SetEnabled) and on an active
// object to take part in the simulation and in queries.
//
// Which body it belongs to follows the hierarchy: the nearest enabled Rigidbody on its own object
// or on an ancestor is its attachedRigidbody, and every solid collider of that body (the car's
// chassis boxes on child objects) joins it as one compound shape; the body's mass is spread over
// them by volume for the centre of mass and the inertia. Without a Rigidbody above it a collider is
// static: it does not move by itself, but moving its Transform moves it (seen by the next query or
// step). Re-parenting, enabling or disabling colliders and bodies re-attaches colliders at once
// (before the next query or step).
//
// Shape sizes are in the collider's local space and are multiplied by the Transform's lossy scale.
// The collider's layer is its GameObject's layer; the collision matrix (Physics::
// IgnoreLayerCollision) and query layer masks are checked per collider. A layer change takes effect
// at the next step, or at the next query after anything in the scene was moved or enabled.
class Collider : public engine::Behaviour {
public:
    ~Collider() override;

    // A trigger detects what enters it (CollisionListener::OnTriggerEnter) but nothing collides
    // with it, and it does not count for its body's mass. Queries skip triggers unless asked.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    const PhysicMaterial& material() const { return material_; }
    void SetMaterial(const PhysicMaterial& material);

    // The body this collider moves with, or null when it is static, disabled or inactive.
    Rigidbody* attachedRigidbody() const;

    // World-space axis-aligned box around the shape as it is now. A disabled or inactive collider,
    // or one without a shape (an empty mesh), gives a zero-size box at its Transform's position.
    math::Bounds bounds() const;

    // Fields: "isTrigger", "material" (dynamicFriction, staticFriction, bounciness).
    void Visit(engine::FieldVisitor& visitor) override;

protected:
    Collider();
    Collider(const Collider& other);

    void OnEnable() override;
    void OnDisable() override;

    // Subclasses call this after changing a shape parameter; the shape is rebuilt before the next
    // query or step.
    void ShapeChanged();
    // The shape in the collider's local space, before scaling.
    virtual void DescribeShape(detail::ShapeDesc& out) const = 0;

private:
    friend class detail::World;
    friend class Rigidbody;

    bool isTrigger_ = false;
    PhysicMaterial material_;
    std::unique_ptr<detail::ColliderState> state_;
};

} // namespace physics
