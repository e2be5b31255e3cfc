/*
 * Resolves a ray hit to one Transform, so striking a child collider yields its body's object.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace physics {

engine::Transform* RaycastHit::transform() const {
    if (rigidbody) return rigidbody->transform();
    return collider ? collider->transform() : nullptr;
}

} // namespace physics
