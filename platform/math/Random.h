#pragma once

#include <cstdint>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace math {

// The game's random numbers. Every draw in the game goes through here, so a run seeded with
// InitState() repeats exactly on every platform: the generator (xoshiro128**) and every
// derived draw are our own integer and IEEE arithmetic, nothing from the standard library's
// distributions or libm.
//
// The static functions use one process-wide generator, seeded with 0 until InitState() is called
// (so unseeded runs repeat too; seed from the clock in the app if variety is wanted). It is for the
// main thread. Code that wants its own stream (e.g. so its draws do not shift the game's) holds an
// instance and calls its Next* members.
class Random {
public:
    // The full generator state, to save and restore a stream.
    struct State {
        std::uint32_t s[4];
    };

    explicit Random(std::uint32_t seed = 0) { Seed(seed); }
    void Seed(std::uint32_t seed);

    // 32 uniformly random bits.
    std::uint32_t NextUInt();
    // Uniform float in [0, 1], both ends included.
    float NextFloat();
    // Uniform integer in [minInclusive, maxInclusive], BOTH ends included; if min > max they are
    // swapped. Unbiased.
    int NextRange(int minInclusive, int maxInclusive);
    // Uniform float in [min, max] (either order).
    float NextRange(float min, float max);
    // Uniform point inside (or on) the unit circle.
    Vector2 NextInsideUnitCircle();
    // Uniform point inside (or on) the unit sphere.
    Vector3 NextInsideUnitSphere();
    // Uniform point on the unit sphere (unit length).
    Vector3 NextOnUnitSphere();
    // Uniformly distributed rotation.
    Quaternion NextRotation();

    State state() const { return m_state; }
    void SetState(const State& s) { m_state = s; }

    // ---- the process-wide generator ----
    static Random& Default();
    static void InitState(std::uint32_t seed) { Default().Seed(seed); }
    static int Range(int minInclusive, int maxInclusive) {
        return Default().NextRange(minInclusive, maxInclusive);
    }
    static float Range(float min, float max) { return Default().NextRange(min, max); }
    static float value() { return Default().NextFloat(); }
    static Vector2 insideUnitCircle() { return Default().NextInsideUnitCircle(); }
    static Vector3 insideUnitSphere() { return Default().NextInsideUnitSphere(); }
    static Vector3 onUnitSphere() { return Default().NextOnUnitSphere(); }
    static Quaternion rotation() { return Default().NextRotation(); }
    static State GetState() { return Default().state(); }
    static void RestoreState(const State& s) { Default().SetState(s); }

private:
    State m_state{};
};

} // namespace math
