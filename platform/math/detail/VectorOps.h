/*
 * Templates that work on a whole vector through its operators, Dot, LerpUnclamped and
 * sqrMagnitude, so one body serves every dimension.
 */
#pragma once

#include <cmath>

#include "platform/math/Mathf.h"

// The operations Vector2, Vector3 and Vector4 share, written once for any of them. Included only by
// their .cpp files.
namespace math::detail {

template <class V>
V Normalized(const V& v) {
    const float mag = v.magnitude();
    return mag > 1e-5f ? v / mag : V{};
}

template <class V>
V Project(const V& v, const V& onNormal) {
    const float sqrMag = onNormal.sqrMagnitude();
    if (sqrMag < 1e-15f) return V{};
    // Dividing by the squared length allows an onNormal of any length: (3, 4) onto (2, 0) gives 6
    // / 4 = 1.5, hence (3, 0).
    return onNormal * (V::Dot(v, onNormal) / sqrMag);
}

template <class V>
V MoveTowards(const V& current, const V& target, float maxDistanceDelta) {
    const V to = target - current;
    const float sqrDist = to.sqrMagnitude();
    // The zero-distance test also prevents a division by zero below when maxDistanceDelta is
    // negative.
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + to / std::sqrt(sqrDist) * maxDistanceDelta;
}

template <class V>
V ClampMagnitude(const V& v, float maxLength) {
    const float sqrMag = v.sqrMagnitude();
    if (sqrMag > maxLength * maxLength) return v / std::sqrt(sqrMag) * maxLength;
    return v;
}

template <class V>
V Lerp(const V& a, const V& b, float t) {
    return V::LerpUnclamped(a, b, Mathf::Clamp01(t));
}

} // namespace math::detail
