#pragma once

#include "platform/engine/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ContactPoint.h"

#include <array>
#include <span>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace physics {

class Collider;
class Rigidbody;

// What a collision message tells its receiver about the collider it started touching. A value type
// that copies without allocating (the contacts live inline), so the game can queue it in an event and
// read it later in the frame. `collider()` and `rigidbody()` read null once their objects are gone;
// the colliders inside the contact points are plain pointers, valid until the end of the frame the
// message was sent in.
class Collision {
public:
    // At most this many contact points are reported per touching pair (a pair of colliders touches
    // in at most four points in practice).
    static constexpr int kMaxContacts = 8;

    // The collider touched (the other side).
    Collider* collider() const;
    // The other collider's body, or null when it is static.
    Rigidbody* rigidbody() const;
    // The other side's body object when it has a body, else the other collider's object.
    engine::GameObject* gameObject() const;
    engine::Transform* transform() const;

    // Velocity of the other body minus velocity of the receiver's body (a static side counts as at
    // rest), taken as the step began: for a body hitting the ground its magnitude is the impact speed.
    const math::Vector3& relativeVelocity() const { return relativeVelocity_; }
    // Total impulse (N·s) the solver applied at the contacts in the step that reported them, pointing
    // towards the receiver.
    const math::Vector3& impulse() const { return impulse_; }

    int contactCount() const { return contactCount_; }
    // Contact i, 0 <= i < contactCount(). Throws std::out_of_range otherwise.
    const ContactPoint& GetContact(int index) const;
    std::span<const ContactPoint> contacts() const {
        return {contacts_.data(), static_cast<std::size_t>(contactCount_)};
    }
    // Replaces the contents of `out` with the contact points and returns their number. Reuses the
    // vector's storage, so a buffer kept by the caller stops allocating once it has grown.
    int GetContacts(std::vector<ContactPoint>& out) const;

private:
    friend class CollisionBuilder;

    engine::Ref<Collider> collider_;
    engine::Ref<Rigidbody> rigidbody_;
    math::Vector3 relativeVelocity_;
    math::Vector3 impulse_;
    std::array<ContactPoint, kMaxContacts> contacts_{};
    int contactCount_ = 0;
};

} // namespace physics
