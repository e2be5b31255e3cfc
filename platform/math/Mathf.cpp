/*
 * Rounds, wraps, blends and smooths floats without keeping state between calls; a spring's
 * velocity lives in the caller's variable. The angle functions build on each other: Repeat wraps a
 * difference into one turn, DeltaAngle makes it the short way round, and the others add that to
 * the starting angle, so their results may lie outside 0..360.
 */
#include "platform/math/Mathf.h"

namespace math::Mathf {

float Round(float v) {
    // v - floor(v) is exact in float arithmetic, so the tie test below is exact too.
    const float lower = std::floor(v);
    const float frac = v - lower;
    if (frac < 0.5f) return lower;
    if (frac > 0.5f) return lower + 1.0f;
    // A half: go to the even neighbour.
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

// The cast is undefined for NaN and for values beyond int's range, so callers must keep v within
// it.
int RoundToInt(float v) { return static_cast<int>(Round(v)); }

float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Within reach the target is returned as given, not as current + delta: 350 towards 10 by 30
    // gives 10, while 350 towards 30 by 15 gives 365.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

bool Approximately(float a, float b) {
    // The tolerance is relative: about 0.001 at 1000, but practically nothing around 0, so 0 and
    // 1e-20 differ.
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Repeat(float t, float length) {
    // A zero length would divide by zero and spread NaN through whatever animates with it.
    if (!(length > 0.0f)) return 0.0f;
    // floor makes negative t wrap upwards: -10 with length 360 is -10 + 360 = 350. The clamp
    // catches rounding that lands just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // Paused frames (time scale 0) step with deltaTime 0: nothing moves, the velocity is kept.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance is what limits the speed: with maxSpeed 5 and smoothTime 0.2, a target
    // further than 1 unit away is chased as if it were 1 away.
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float originalTarget = target;
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target: stop on it.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
    // Moves the target to its equivalent nearest current (350 towards 10 aims at 370), so the
    // spring never takes the long way.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

int NextPowerOfTwo(int value) {
    if (value <= 1) return 1;
    // Subtracting 1 first lets a power of two map to itself. The shifts then fill every bit below
    // the highest: 5 becomes 4, then 7, and the final + 1 gives 8.
    unsigned v = static_cast<unsigned>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

} // namespace math::Mathf
