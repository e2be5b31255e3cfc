#pragma once

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

#include <cstddef>

namespace physics {

// Fills Collision records, whose fields are private to keep the record read-only for the game.
// The physics step's contact bookkeeping uses it; so do tests that hand the game a collision
// without running a step (a hit at an exact speed and point).
class CollisionBuilder {
public:
    // Starts `c` over: the other side, its body (null when static) and the relative velocity
    // (the other side's velocity minus the receiver's).
    static void Begin(Collision& c, Collider* other, Rigidbody* otherBody,
                      const math::Vector3& relativeVelocity) {
        c.collider_ = other;
        c.rigidbody_ = otherBody;
        c.relativeVelocity_ = relativeVelocity;
        c.impulse_ = math::Vector3::zero;
        c.contactCount_ = 0;
    }
    // Adds a contact (past kMaxContacts only its impulse counts).
    static void Add(Collision& c, const ContactPoint& p, const math::Vector3& impulse) {
        c.impulse_ += impulse;
        if (c.contactCount_ < Collision::kMaxContacts)
            c.contacts_[static_cast<std::size_t>(c.contactCount_++)] = p;
    }
};

} // namespace physics
