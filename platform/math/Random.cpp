#include "platform/math/Random.h"

#include <cmath>
#include <utility>

namespace math {

namespace {

constexpr std::uint32_t RotateLeft(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// SplitMix64, the recommended way to spread a small seed over xoshiro's state.
std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

} // namespace

void Random::Seed(std::uint32_t seed) {
    std::uint64_t x = seed;
    const std::uint64_t a = SplitMix64(x);
    const std::uint64_t b = SplitMix64(x);
    m_state.s[0] = static_cast<std::uint32_t>(a);
    m_state.s[1] = static_cast<std::uint32_t>(a >> 32);
    m_state.s[2] = static_cast<std::uint32_t>(b);
    m_state.s[3] = static_cast<std::uint32_t>(b >> 32);
    // xoshiro must not start from all zeros (it would stay there).
    if ((m_state.s[0] | m_state.s[1] | m_state.s[2] | m_state.s[3]) == 0) m_state.s[0] = 1;
}

std::uint32_t Random::NextUInt() {
    // xoshiro128** 1.1 (Blackman & Vigna).
    std::uint32_t* s = m_state.s;
    const std::uint32_t result = RotateLeft(s[1] * 5u, 7) * 9u;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 11);
    return result;
}

float Random::NextFloat() {
    // 24 bits, as many as a float holds exactly; the top value maps to exactly 1.
    return static_cast<float>(static_cast<double>(NextUInt() >> 8) / 16777215.0);
}

int Random::NextRange(int minInclusive, int maxInclusive) {
    if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxInclusive) - minInclusive) + 1u;
    if (span > 0xffffffffull) return static_cast<int>(static_cast<std::int64_t>(minInclusive) + NextUInt());
    // Lemire's multiply-and-reject: unbiased, and one multiplication in the usual case.
    const std::uint32_t range = static_cast<std::uint32_t>(span);
    std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * range;
    std::uint32_t low = static_cast<std::uint32_t>(product);
    if (low < range) {
        const std::uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextUInt()) * range;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(product >> 32));
}

float Random::NextRange(float min, float max) {
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    const float v = lo + (hi - lo) * NextFloat();
    // Rounding in the sum can step one ulp past hi.
    return v > hi ? hi : v;
}

Vector2 Random::NextInsideUnitCircle() {
    // Rejection from the square keeps the draw to exact arithmetic (no sin/cos, whose last bits vary
    // between maths libraries).
    for (;;) {
        const Vector2 p{NextFloat() * 2.0f - 1.0f, NextFloat() * 2.0f - 1.0f};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::NextInsideUnitSphere() {
    for (;;) {
        const Vector3 p{NextFloat() * 2.0f - 1.0f, NextFloat() * 2.0f - 1.0f, NextFloat() * 2.0f - 1.0f};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::NextOnUnitSphere() {
    // A uniform point in the ball, pushed out to the surface, is uniform on the sphere. Points very
    // near the centre are redrawn: their direction is dominated by the 24-bit grid.
    for (;;) {
        const Vector3 p = NextInsideUnitSphere();
        const float sq = p.sqrMagnitude();
        if (sq > 1e-4f) return p / std::sqrt(sq);
    }
}

Quaternion Random::NextRotation() {
    // A uniform direction in 4D is a uniformly distributed rotation.
    for (;;) {
        const float x = NextFloat() * 2.0f - 1.0f;
        const float y = NextFloat() * 2.0f - 1.0f;
        const float z = NextFloat() * 2.0f - 1.0f;
        const float w = NextFloat() * 2.0f - 1.0f;
        const float sq = x * x + y * y + z * z + w * w;
        if (sq <= 1.0f && sq > 1e-4f) {
            const float inv = 1.0f / std::sqrt(sq);
            return {x * inv, y * inv, z * inv, w * inv};
        }
    }
}

Random& Random::Default() {
    static Random instance(0);
    return instance;
}

} // namespace math
