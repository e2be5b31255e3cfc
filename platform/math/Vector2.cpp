/*
 * Vector2's out-of-line functions: normalising, lerping, stepping and clamping forward to
 * templates shared with the 3D and 4D vectors, while the angles use the scalar 2D cross product.
 */
#include "platform/math/Vector2.h"

#include "platform/math/Mathf.h"
#include "platform/math/detail/VectorOps.h"

namespace math {

Vector2 Vector2::normalized() const { return detail::Normalized(*this); }

float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    // atan2 of |cross| and dot stays accurate for small angles, where acos(dot) does not.
    const float cross = from.x * to.y - from.y * to.x;
    const float dot = Dot(from, to);
    if (cross == 0.0f && dot == 0.0f) return 0.0f;
    return std::atan2(std::fabs(cross), dot) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // The cross product's sign gives the turn direction: from (1, 0) to (0, 1) it is 1 * 1 - 0 * 0
    // = 1, so the result is +90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) { return detail::Lerp(a, b, t); }

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    return detail::MoveTowards(current, target, maxDistanceDelta);
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    return detail::ClampMagnitude(v, maxLength);
}

} // namespace math
