/*
 * Gives read access to a recorded collision, resolving its object references at each call, so a
 * result can turn null between two calls. Slots of the contact array from contactCount_ onwards
 * may hold points from an earlier fill, and the accessors here keep them out of reach.
 */
#include "platform/physics/Collision.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <stdexcept>
#include <string>

namespace physics {

Collider* Collision::collider() const { return collider_.get(); }
Rigidbody* Collision::rigidbody() const { return rigidbody_.get(); }

// The fallback also applies when the body is gone but its collider is not: the answer then changes
// to the collider's own object.
engine::GameObject* Collision::gameObject() const {
    if (Rigidbody* rb = rigidbody_.get()) return rb->gameObject();
    if (Collider* c = collider_.get()) return c->gameObject();
    return nullptr;
}

engine::Transform* Collision::transform() const {
    engine::GameObject* go = gameObject();
    return go ? go->transform() : nullptr;
}

const ContactPoint& Collision::GetContact(int index) const {
    if (index < 0 || index >= contactCount_)
        throw std::out_of_range("contact " + std::to_string(index) + " of a collision with " +
                                std::to_string(contactCount_) + " contacts");
    return contacts_[static_cast<std::size_t>(index)];
}

int Collision::GetContacts(std::vector<ContactPoint>& out) const {
    out.assign(contacts_.begin(), contacts_.begin() + contactCount_);
    return contactCount_;
}

} // namespace physics
