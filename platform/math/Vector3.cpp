/*
 * Vector3's out-of-line functions: most forward to the shared vector templates, the angles come
 * from the cross and dot products, and SmoothDamp integrates a damped spring whose velocity the
 * caller keeps between calls.
 */
#include "platform/math/Vector3.h"

#include "platform/math/Mathf.h"
#include "platform/math/detail/VectorOps.h"

namespace math {

Vector3 Vector3::normalized() const { return detail::Normalized(*this); }

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) { return detail::Project(v, onNormal); }

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    // Project gives zero for a (nearly) zero normal, so v then comes back unchanged.
    return v - Project(v, planeNormal);
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    // atan2 of |cross| and dot stays accurate for small angles, where acos(dot) does not.
    const float crossMag = Cross(from, to).magnitude();
    const float dot = Dot(from, to);
    if (crossMag == 0.0f && dot == 0.0f) return 0.0f;
    return std::atan2(crossMag, dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    return detail::MoveTowards(current, target, maxDistanceDelta);
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return detail::Lerp(a, b, t); }

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    return detail::ClampMagnitude(v, maxLength);
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // Paused frames (time scale 0) step with deltaTime 0: nothing moves, the velocity is kept.
    if (!(deltaTime > 0.0f)) return current;
    // The floor keeps omega finite: a smoothTime of 0 gives 2 / 0.0001 = 20000.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715 = 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Capping the remaining offset is what caps the speed: maxSpeed 10 and smoothTime 0.5 chase a
    // point at most 5 units away.
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector3 clampedTarget = current - change;
    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    // Must follow temp, which needs the velocity from before this step.
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = clampedTarget + (change + temp) * decay;
    // Never overshoot the target: stop on it.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        // Without this the kept velocity would carry the next step past the target.
        currentVelocity = zero;
    }
    return output;
}

} // namespace math
