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

    // Position and field of view lerp, rotation slerps; t is clamped to [0, 1].
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

} // namespace vcam
