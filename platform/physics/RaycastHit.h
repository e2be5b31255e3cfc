#pragma once

#include "platform/math/Vector3.h"

namespace engine {
class Transform;
}

namespace physics {

class Collider;
class Rigidbody;

// The result of a ray query. `collider` is null when the ray hit nothing; the other fields are then
// zero. The pointers are plain (not engine::Ref) so hits can be written by worker threads: read them
// in the same step, before any collider can be destroyed.
struct RaycastHit {
    // World position where the ray met the surface.
    math::Vector3 point;
    // Unit surface normal at `point`, facing the ray's origin side of the surface.
    math::Vector3 normal;
    // Metres from the ray's origin to `point`.
    float distance = 0.0f;
    // The collider hit, or null for no hit.
    Collider* collider = nullptr;
    // The body the collider belongs to (its attachedRigidbody), or null for a static collider.
    Rigidbody* rigidbody = nullptr;
    // Triangle of a mesh collider that was hit, or -1.
    int triangleIndex = -1;

    // The Transform of the hit body when there is one, else of the collider; null for no hit.
    engine::Transform* transform() const;
};

} // namespace physics
