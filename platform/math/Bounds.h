#pragma once

#include "platform/math/Vector3.h"

namespace math {

// An axis-aligned box in world space: collider and renderer bounds, overlap tests.
// Stored as centre and half-size (extents); a default Bounds is a point at the origin.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // `size` is the full edge lengths (twice the extents).
    constexpr Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr void SetSize(const Vector3& size) { extents = size * 0.5f; }
    constexpr void SetMinMax(const Vector3& lo, const Vector3& hi) {
        extents = (hi - lo) * 0.5f;
        center = lo + extents;
    }

    // Inside or on the surface.
    constexpr bool Contains(const Vector3& p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Touching boxes intersect.
    constexpr bool Intersects(const Bounds& o) const {
        const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    // Grows the box to include `p`.
    constexpr void Encapsulate(const Vector3& p) {
        SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p));
    }
    constexpr void Encapsulate(const Bounds& b) {
        SetMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
    }
    // Grows every edge length by `amount` (half of it on each side).
    constexpr void Expand(float amount) { extents += Vector3{amount, amount, amount} * 0.5f; }
    constexpr void Expand(const Vector3& amount) { extents += amount * 0.5f; }
};

} // namespace math
