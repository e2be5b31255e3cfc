#include "platform/math/Vector4.h"

#include "platform/math/Mathf.h"

namespace math {

Vector4 Vector4::normalized() const
{
    const float mag = magnitude();
    return mag > 1e-5f ? *this / mag : zero;
}

Vector4 Vector4::Project(const Vector4& a, const Vector4& onNormal)
{
    const float sqrMag = onNormal.sqrMagnitude();
    if (sqrMag < 1e-15f) return zero;
    return onNormal * (Dot(a, onNormal) / sqrMag);
}

float Vector4::Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta)
{
    const Vector4 to = target - current;
    const float sqrDist = to.sqrMagnitude();
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + to / std::sqrt(sqrDist) * maxDistanceDelta;
}

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

} // namespace math
