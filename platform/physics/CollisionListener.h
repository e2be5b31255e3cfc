#pragma once

namespace physics {

class Collider;
class Collision;

// Collision and trigger messages for a Behaviour. A behaviour that wants them also derives from
// this interface:
//
//     class CarBody : public engine::Behaviour, public physics::CollisionListener {
//         void OnCollisionEnter(const physics::Collision& c) override { ... }
//     };
//
// After each physics step (the loop's PhysicsCallbacks phase) every pair of colliders that started
// touching in that step sends one Enter message, every pair that stopped touching one Exit message.
// A pair is two colliders, so a body with several colliders can receive several messages in one
// step. Messages go to every enabled listener behaviour on an active object among: the collider's
// own object and, when the collider belongs to a body, the body's object (once when they are the
// same object). Both sides of the pair get their message.
//
// Collision messages need at least one non-kinematic body in the pair; trigger messages (either
// collider a trigger) need at least one body of any kind. Colliders disabled or destroyed while
// touching leave silently (no Exit). Callbacks may change the scene freely: destroying, moving,
// disabling, adding bodies; changes take effect at the next step.
class CollisionListener {
public:
    virtual ~CollisionListener() = default;

    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    // `other` is the collider on the other side of the pair (the trigger, or what entered it).
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
};

} // namespace physics
