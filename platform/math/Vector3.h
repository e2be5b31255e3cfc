#pragma once

#include <cmath>

#include "platform/math/Vector2.h"

namespace math {

// A 3D vector: positions, directions, velocities, Euler angles in degrees.
// Left-handed world: +X right, +Y up, +Z forward (the track runs along +Z).
//
// == and != are approximate, as game code expects: two vectors are equal when the squared distance
// between them is below 1e-10 (1e-5 units apart). Compare components for exact equality.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // A 2D vector becomes (x, y, 0), so screen positions pass where 3D ones are asked for.
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}
    // Drops z.
    constexpr explicit operator Vector2() const { return {x, y}; }

    static const Vector3 zero, one, up, down, left, right, forward, back, positiveInfinity, negativeInfinity;

    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // Unit vector in the same direction; vectors shorter than 1e-5 (including zero) give zero.
    Vector3 normalized() const;
    void Normalize() { *this = normalized(); }
    // Componentwise multiply in place.
    constexpr void Scale(const Vector3& s) {
        x *= s.x;
        y *= s.y;
        z *= s.z;
    }
    constexpr void Set(float x_, float y_, float z_) {
        x = x_;
        y = y_;
        z = z_;
    }

    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // The usual formula; in this left-handed space Cross(right, up) == forward.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Normalize(const Vector3& v) { return v.normalized(); }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    // Component of v along onNormal (any length); zero when onNormal is (nearly) zero.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // v minus its component along planeNormal.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // Unsigned angle between the two directions in degrees, 0..180; 0 when either is zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle(from, to) signed by which side of `axis` the turn goes: positive when
    // Dot(axis, Cross(from, to)) >= 0 (clockwise looking along the axis in this left-handed space).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    static float Distance(const Vector3& a, const Vector3& b);
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t); // t clamped to [0, 1]
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    // Mirror of direction about the plane with the given (unit) normal.
    static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
        const float f = -2.0f * Dot(normal, direction);
        return {f * normal.x + direction.x, f * normal.y + direction.y, f * normal.z + direction.z};
    }
    // Critically damped spring per component; see Mathf::SmoothDamp. maxSpeed caps the length of the
    // velocity (units/s).
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
};

inline constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
inline constexpr Vector3 operator*(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline constexpr Vector3 operator*(float s, const Vector3& a) { return {a.x * s, a.y * s, a.z * s}; }
inline constexpr Vector3 operator/(const Vector3& a, float s) { return {a.x / s, a.y / s, a.z / s}; }
// Approximate: squared distance below 1e-10.
inline constexpr bool operator==(const Vector3& a, const Vector3& b) {
    return (a - b).sqrMagnitude() < 1e-10f;
}
inline constexpr bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::positiveInfinity{__builtin_huge_valf(), __builtin_huge_valf(),
                                                   __builtin_huge_valf()};
inline constexpr Vector3 Vector3::negativeInfinity{-__builtin_huge_valf(), -__builtin_huge_valf(),
                                                   -__builtin_huge_valf()};

} // namespace math
