#pragma once

#include "platform/math/Vector3.h"

namespace math {

// A rotation as a unit quaternion (x, y, z, w). Angles in the API are degrees.
//
// Left-handed space (+X right, +Y up, +Z forward): a positive angle about an axis turns clockwise
// when looking along the axis, so Euler(90, 0, 0) pitches forward down to (0, -1, 0), Euler(0, 90, 0)
// yaws forward to right and Euler(0, 0, 90) rolls right up to (0, 1, 0).
//
// A default-constructed Quaternion is the identity (not the all-zero quaternion), so an
// uninitialised rotation field still rotates nothing.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity;

    // Rotation by Euler angles in degrees, applied z first (roll), then x (pitch), then y (yaw):
    // Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& eulerDeg) { return Euler(eulerDeg.x, eulerDeg.y, eulerDeg.z); }
    // Euler angles in degrees reproducing this rotation with Euler(); each in [0, 360). At the poles
    // (pitch of +-90) z is 0 and all the turn is in y.
    Vector3 eulerAngles() const;

    // Rotation that turns +Z to `forward` and +Y as close as possible to `upwards`. A zero forward
    // gives identity. When forward is parallel to upwards, the shortest turn from +Z to forward is
    // used (looking straight up from identity tips the nose up about X).
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up);
    // Rotation of angleDeg degrees about axis (any length; a zero axis gives identity).
    static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
    // The angle in degrees [0, 360) and unit axis of this rotation; identity gives 0 and (1, 0, 0).
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;
    // Shortest rotation turning direction `from` into direction `to`. For opposite directions it is a
    // half turn about an axis perpendicular to `from` (about up when `from` is horizontal). A zero
    // vector gives identity.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    // Angle in degrees (0..180) of the rotation that turns a into b.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Turns `from` towards `to` by at most maxDegreesDelta (a negative delta turns away).
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    // Spherical interpolation along the shorter arc; t clamped to [0, 1]. Result is normalised.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter arc (cheaper than Slerp); t clamped to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // The opposite rotation (for a unit quaternion, its conjugate).
    static Quaternion Inverse(const Quaternion& q);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Unit-length copy; a (nearly) zero quaternion gives identity.
    static Quaternion Normalize(const Quaternion& q);
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    constexpr void Set(float x_, float y_, float z_, float w_) {
        x = x_;
        y = y_;
        z = z_;
        w = w_;
    }
};

// Composition: (a * b) rotates by b first, then by a.
inline constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Rotates point/direction v by q (q must be unit length).
Vector3 operator*(const Quaternion& q, const Vector3& v);
inline Quaternion& operator*=(Quaternion& a, const Quaternion& b) { return a = a * b; }
// Same rotation within float precision: |Dot(a, b)| > 1 - 1e-6 (q and -q are the same rotation).
bool operator==(const Quaternion& a, const Quaternion& b);
inline bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

} // namespace math
