#pragma once

#include "platform/math/Vector3.h"

namespace physics {

class Collider;

// One point where two colliders touch, as seen from `thisCollider` (the receiver of the message).
struct ContactPoint {
    // World position of the contact (midway between the two surfaces).
    math::Vector3 point;
    // Unit normal pointing from the other collider towards this one (up for a box resting on the
    // ground, seen from the box).
    math::Vector3 normal;
    // Distance between the surfaces along the normal in metres: negative while they overlap.
    float separation = 0.0f;
    // The receiver's collider (it may be one of several colliders of the receiver's body).
    Collider* thisCollider = nullptr;
    // The collider touched.
    Collider* otherCollider = nullptr;
};

} // namespace physics
