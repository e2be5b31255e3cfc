#pragma once

#include <cmath>

namespace math {

// Scalar helpers with the behaviour game code expects from an engine's float maths. Angles are in
// degrees where the name says Angle; Sin/Cos/Tan/Asin/Acos/Atan/Atan2 work in radians.
namespace Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float (a denormal). Approximately() scales it up, so it only matters near 0.
inline constexpr float Epsilon = 1.401298464e-45f;
inline constexpr float Infinity = __builtin_huge_valf();
inline constexpr float NegativeInfinity = -__builtin_huge_valf();

inline float Abs(float v) { return std::fabs(v); }
inline int Abs(int v) { return v < 0 ? -v : v; }
// 1 for v >= 0 (zero counts as positive), -1 otherwise.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline constexpr float Min(float a, float b) { return a < b ? a : b; }
inline constexpr float Max(float a, float b) { return a > b ? a : b; }
inline constexpr int Min(int a, int b) { return a < b ? a : b; }
inline constexpr int Max(int a, int b) { return a > b ? a : b; }
inline constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

inline float Sqrt(float v) { return std::sqrt(v); }
inline float Pow(float v, float p) { return std::pow(v, p); }
inline float Exp(float v) { return std::exp(v); }
inline float Log(float v) { return std::log(v); }
inline float Log(float v, float base) { return std::log(v) / std::log(base); }
inline float Log10(float v) { return std::log10(v); }
inline float Sin(float rad) { return std::sin(rad); }
inline float Cos(float rad) { return std::cos(rad); }
inline float Tan(float rad) { return std::tan(rad); }
inline float Asin(float v) { return std::asin(v); }
inline float Acos(float v) { return std::acos(v); }
inline float Atan(float v) { return std::atan(v); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }
inline float Floor(float v) { return std::floor(v); }
inline float Ceil(float v) { return std::ceil(v); }
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }

// Nearest integer, halves to the even neighbour: Round(2.5) == 2, Round(3.5) == 4, Round(-2.5) == -2.
// This is what the game means by "rounded". Independent of the FPU rounding mode.
float Round(float v);
int RoundToInt(float v);

// t is clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float v);

// Moves current towards target by at most maxDelta (a negative maxDelta moves away).
float MoveTowards(float current, float target, float maxDelta);
// As MoveTowards, for angles in degrees, going the short way round 360.
float MoveTowardsAngle(float current, float target, float maxDelta);

// True when a and b are equal up to float precision: |a - b| < max(1e-6 * max(|a|, |b|), Epsilon * 8).
bool Approximately(float a, float b);

// t wrapped into [0, length]: Repeat(370, 360) == 10, Repeat(-10, 360) == 350. 0 for length <= 0.
float Repeat(float t, float length);
// t bounced back and forth between 0 and length.
float PingPong(float t, float length);
// Shortest signed difference from current to target in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Lerp for angles in degrees going the short way; t clamped to [0, 1].
float LerpAngle(float a, float b, float t);
// Hermite ease between from and to; t clamped to [0, 1].
float SmoothStep(float from, float to, float t);
// Critically damped spring towards target. currentVelocity is kept by the caller between calls;
// smoothTime (s) is roughly the time to reach the target; maxSpeed (units/s) caps the speed;
// deltaTime (s) is the step (maths cannot see the frame clock, so it is always passed). A zero
// deltaTime leaves current and currentVelocity unchanged.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);
// As SmoothDamp, for angles in degrees.
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime);

bool IsPowerOfTwo(int value);
int NextPowerOfTwo(int value);

} // namespace Mathf
} // namespace math
