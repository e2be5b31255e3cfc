/*
 * Vector4's out-of-line functions, forwarded to the shared templates so that the header need not
 * include them; all four components take part, so w affects lengths, distances and projections
 * like x, y and z.
 */
#include "platform/math/Vector4.h"

#include "platform/math/detail/VectorOps.h"

namespace math {

Vector4 Vector4::normalized() const { return detail::Normalized(*this); }

Vector4 Vector4::Project(const Vector4& a, const Vector4& onNormal) { return detail::Project(a, onNormal); }

float Vector4::Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    return detail::MoveTowards(current, target, maxDistanceDelta);
}

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) { return detail::Lerp(a, b, t); }

} // namespace math
