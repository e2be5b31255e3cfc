/*
 * Four-component float vector whose simple arithmetic is inline and constexpr, so it can be used
 * in constant expressions. Operations that need a zero-length check, a clamp or a step limit are
 * only declared here and defined in the .cpp through the shared templates. Those templates in turn
 * call back into this type's Dot, LerpUnclamped, sqrMagnitude and operators, so these must keep
 * their names and meaning.
 */
#pragma once

#include <cmath>

#include "platform/math/Vector3.h"

namespace math {

// A 4D vector: homogeneous coordinates, matrix columns and rows, shader parameters.
//
// == and != are approximate, as game code expects: two vectors are equal when the squared distance
// between them is below 1e-10. Compare components for exact equality.
struct Vector4 {
    // The zero defaults matter beyond convenience: the shared templates return V{} as their zero
    // vector.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
    // A 3D vector becomes (x, y, z, 0): a direction. Write Vector4(p.x, p.y, p.z, 1) for a point.
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    // Drops w.
    constexpr explicit operator Vector3() const { return {x, y, z}; }

    // Only declared here because the type is still incomplete inside its own body; the definitions
    // follow the struct.
    static const Vector4 zero, one, positiveInfinity, negativeInfinity;

    // Indices are not range-checked: anything other than 0, 1 or 2 selects w.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    // w counts towards the length: (1, 2, 2, 4) gives sqrt(1 + 4 + 4 + 16) = 5.
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // Unit vector in the same direction; vectors shorter than 1e-5 (including zero) give zero.
    Vector4 normalized() const;
    void Normalize() { *this = normalized(); }
    constexpr void Scale(const Vector4& s) {
        x *= s.x;
        y *= s.y;
        z *= s.z;
        w *= s.w;
    }
    constexpr void Set(float x_, float y_, float z_, float w_) {
        x = x_;
        y = y_;
        z = z_;
        w = w_;
    }

    constexpr Vector4& operator+=(const Vector4& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(const Vector4& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    // s is passed by value, so `v *= v.x` multiplies every component by the old x, even after x
    // itself has changed.
    constexpr Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    // There is no check for s == 0; the division then follows IEEE rules and gives infinities or
    // NaN.
    constexpr Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static Vector4 Normalize(const Vector4& v) { return v.normalized(); }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static Vector4 Project(const Vector4& a, const Vector4& onNormal);
    static float Distance(const Vector4& a, const Vector4& b);
    // A negative maxDistanceDelta moves away from target.
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t); // t clamped to [0, 1]
    // t outside [0, 1] extrapolates: from 2 to 6, t = 1.5 gives 2 + 4 * 1.5 = 8.
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    // Each component is chosen separately, so the result can mix both inputs: (1, 5, 0, 0) and (3,
    // 2, 0, 0) give (1, 2, 0, 0).
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, a.w > b.w ? a.w : b.w};
    }
};

inline constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
inline constexpr Vector4 operator*(const Vector4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
inline constexpr Vector4 operator*(float s, const Vector4& a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
inline constexpr Vector4 operator/(const Vector4& a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
// Approximate: squared distance below 1e-10.
inline constexpr bool operator==(const Vector4& a, const Vector4& b) {
    // Equality does not chain: with x at 0, 0.8e-5 and 1.6e-5, neighbours are equal but the two
    // ends are not.
    return (a - b).sqrMagnitude() < 1e-10f;
}
inline constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

// Being inline constexpr, these are shared by all including files and ready before any dynamic
// initialisation runs.
inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vector4 Vector4::positiveInfinity{__builtin_huge_valf(), __builtin_huge_valf(),
                                                   __builtin_huge_valf(), __builtin_huge_valf()};
inline constexpr Vector4 Vector4::negativeInfinity{-__builtin_huge_valf(), -__builtin_huge_valf(),
                                                   -__builtin_huge_valf(), -__builtin_huge_valf()};

} // namespace math
