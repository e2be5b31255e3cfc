#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace vcam {

// What a virtual camera asks of the real camera: where it stands, where it looks and its vertical
// field of view (degrees).
struct CameraState {
    math::Vector3 position = math::Vector3::zero;
    math::Quaternion rotation = math::Quaternion::identity;
    float fieldOfView = 60.0f;
    // The point the camera aims at, when it has a look-at target (world space).
    math::Vector3 referenceLookAt = math::Vector3::zero;
    bool hasLookAt = false;

    // Position and field of view lerp; t is clamped to [0, 1]. When both states aim at a point the
    // blend keeps aiming at the point between them (so a car both shots look at stays in the
    // picture all through the blend), with the rest of each rotation (shake) blended on top;
    // otherwise the rotation slerps.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

} // namespace vcam
