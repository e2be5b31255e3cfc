#include "platform/math/Quaternion.h"

#include "platform/math/Mathf.h"

namespace math {

namespace {

// The rotation whose matrix has the given orthonormal columns (images of +X, +Y, +Z). Picks the
// largest of w, x, y, z to divide by, so it stays accurate for every rotation.
Quaternion FromBasis(const Vector3& c0, const Vector3& c1, const Vector3& c2) {
    const float m00 = c0.x, m10 = c0.y, m20 = c0.z;
    const float m01 = c1.x, m11 = c1.y, m21 = c1.z;
    const float m02 = c2.x, m12 = c2.y, m22 = c2.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

// Degrees wrapped into [0, 360). Repeat() can return exactly 360 for tiny negative inputs.
float WrapDegrees(float deg) {
    const float r = Mathf::Repeat(deg, 360.0f);
    return r >= 360.0f ? 0.0f : r;
}

} // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const float hx = xDeg * Mathf::Deg2Rad * 0.5f;
    const float hy = yDeg * Mathf::Deg2Rad * 0.5f;
    const float hz = zDeg * Mathf::Deg2Rad * 0.5f;
    const Quaternion qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
    const Quaternion qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
    const Quaternion qz{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = normalized();
    // The rotation matrix elements needed; R = Ry * Rx * Rz, so
    //   R12 = -sin x, R10 = cos x sin z, R11 = cos x cos z, R02 = sin y cos x, R22 = cos y cos x.
    const float r02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float r10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float r12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float cosX = std::sqrt(r10 * r10 + r11 * r11);
    const float ex = std::atan2(-r12, cosX);
    float ey, ez;
    if (cosX > 3e-4f) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Pitch at (or within ~0.02 degrees of) +-90: yaw and roll turn about nearly the same axis
        // and the elements above are mostly rounding noise; put all the turn in yaw (with z = 0,
        // R00 = cos y and R20 = -sin y).
        const float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        const float r20 = 2.0f * (q.x * q.z - q.w * q.y);
        ey = std::atan2(-r20, r00);
        ez = 0.0f;
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg),
            WrapDegrees(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity;
    const Vector3 r = Vector3::Cross(upwards.normalized(), f);
    if (r.sqrMagnitude() < 1e-10f) return FromToRotation(Vector3::forward, f);
    const Vector3 right = r.normalized();
    return FromBasis(right, Vector3::Cross(f, right), f);
}

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity;
    const float half = angleDeg * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    const Quaternion q = normalized();
    const Vector3 v{q.x, q.y, q.z};
    const float s = v.magnitude();
    if (s < 1e-7f) {
        angleDeg = 0.0f;
        axis = Vector3::right;
        return;
    }
    angleDeg = WrapDegrees(2.0f * std::atan2(s, q.w) * Mathf::Rad2Deg);
    axis = v / s;
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity;
    const float d = Vector3::Dot(a, b);
    if (d < -1.0f + 1e-6f) {
        // Opposite: any axis perpendicular to `from` works; prefer the part of up perpendicular to
        // it (a horizontal direction turns about up), else right (a vertical one pitches over).
        Vector3 axis = Vector3::ProjectOnPlane(Vector3::up, a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::ProjectOnPlane(Vector3::right, a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The relative rotation conj(a) * b; its angle is 2 atan2(|xyz|, |w|). Scale of a or b cancels.
    const Quaternion rel = Quaternion{-a.x, -a.y, -a.z, a.w} * b;
    const float s = Vector3{rel.x, rel.y, rel.z}.magnitude();
    return 2.0f * std::atan2(s, std::fabs(rel.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float d = Dot(a, b);
    Quaternion end = b;
    if (d < 0.0f) {
        d = -d;
        end = {-b.x, -b.y, -b.z, -b.w};
    }
    float wa, wb;
    if (d > 0.9995f) {
        // Nearly the same rotation: sin(theta) is too small to divide by; a straight line is exact enough.
        wa = 1.0f - t;
        wb = t;
    } else {
        const float theta = std::acos(d);
        const float sinTheta = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Quaternion{wa * a.x + wb * end.x, wa * a.y + wb * end.y, wa * a.z + wb * end.z,
                      wa * a.w + wb * end.w}
        .normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const float sb = Dot(a, b) < 0.0f ? -t : t;
    const float sa = 1.0f - t;
    return Quaternion{sa * a.x + sb * b.x, sa * a.y + sb * b.y, sa * a.z + sb * b.z, sa * a.w + sb * b.w}
        .normalized();
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float n = Dot(q, q);
    if (n < 1e-20f) return identity;
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float mag = std::sqrt(Dot(q, q));
    if (mag < 1e-6f) return identity;
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // v' = q v q*, expanded: t = 2 (q.xyz x v); v' = v + w t + q.xyz x t.
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

bool operator==(const Quaternion& a, const Quaternion& b) {
    return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f;
}

} // namespace math
