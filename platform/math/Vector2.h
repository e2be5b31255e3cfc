#pragma once

#include <cmath>

namespace math {

// A 2D vector (screen and UI positions, touch deltas, texture coordinates). +X right, +Y up.
//
// == and != are approximate, as game code expects: two vectors are equal when the squared distance
// between them is below 1e-10 (1e-5 units apart). Compare components for exact equality.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static const Vector2 zero, one, up, down, left, right, positiveInfinity, negativeInfinity;

    constexpr float operator[](int i) const { return i == 0 ? x : y; }
    constexpr float& operator[](int i) { return i == 0 ? x : y; }

    float magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // Unit vector in the same direction; vectors shorter than 1e-5 (including zero) give zero.
    Vector2 normalized() const;
    void Normalize() { *this = normalized(); }
    // Componentwise multiply in place.
    constexpr void Scale(const Vector2& s) {
        x *= s.x;
        y *= s.y;
    }
    constexpr void Set(float x_, float y_) {
        x = x_;
        y = y_;
    }

    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static Vector2 Normalize(const Vector2& v) { return v.normalized(); }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static float Distance(const Vector2& a, const Vector2& b);
    // Unsigned angle between the two directions in degrees, 0..180; 0 when either is zero.
    static float Angle(const Vector2& from, const Vector2& to);
    // Angle from `from` to `to` in degrees, positive counter-clockwise (towards +Y from +X).
    static float SignedAngle(const Vector2& from, const Vector2& to);
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t); // t clamped to [0, 1]
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    // Mirror of direction about the line with the given (unit) normal.
    static constexpr Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
        const float f = -2.0f * Dot(normal, direction);
        return {f * normal.x + direction.x, f * normal.y + direction.y};
    }
    // The vector rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
};

inline constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
inline constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
inline constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
inline constexpr Vector2 operator*(const Vector2& a, float s) { return {a.x * s, a.y * s}; }
inline constexpr Vector2 operator*(float s, const Vector2& a) { return {a.x * s, a.y * s}; }
inline constexpr Vector2 operator/(const Vector2& a, float s) { return {a.x / s, a.y / s}; }
// Approximate: squared distance below 1e-10.
inline constexpr bool operator==(const Vector2& a, const Vector2& b) {
    return (a - b).sqrMagnitude() < 1e-10f;
}
inline constexpr bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};
inline constexpr Vector2 Vector2::positiveInfinity{__builtin_huge_valf(), __builtin_huge_valf()};
inline constexpr Vector2 Vector2::negativeInfinity{-__builtin_huge_valf(), -__builtin_huge_valf()};

} // namespace math
