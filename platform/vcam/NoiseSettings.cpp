/*
 * Turns a time and a seed into smooth position and rotation offsets. Evaluate runs Layered once
 * per axis for each of the two layer lists, Layered sums its layers, and each layer samples
 * Noise1D, which blends two hashed slopes. Nothing is stored between calls, so equal inputs give
 * equal offsets.
 */
#include "platform/vcam/NoiseSettings.h"

#include <cmath>
#include <cstdint>

namespace vcam {
namespace {

// Hashes the lattice point and seed to a repeatable slope; unsigned arithmetic lets the
// multiplications wrap. The low 16 bits map 0 to -1 and 65535 to 1.
float Gradient(std::int32_t lattice, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(lattice) * 0x27d4eb2du ^ seed * 0x165667b1u;
    h ^= h >> 15;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    // Slope in [-1, 1].
    return static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
}

float Layered(const std::vector<NoiseSettings::TransformNoiseParams>& layers, int axis, float time,
              float seed) {
    float sum = 0.0f;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const auto& layer = layers[i];
        const NoiseSettings::NoiseParams& p = axis == 0 ? layer.x : (axis == 1 ? layer.y : layer.z);
        if (p.amplitude == 0.0f) continue;
        // Each axis and layer reads its own stretch of noise.
        const float offset = seed + static_cast<float>(axis * 7 + static_cast<int>(i) * 13);
        sum += p.amplitude * NoiseSettings::Noise1D(time * p.frequency, offset);
    }
    return sum;
}

} // namespace

float NoiseSettings::Noise1D(float x, float seed) {
    const float cell = std::floor(x);
    const float f = x - cell;
    const auto i = static_cast<std::int32_t>(cell);
    // The seed is scaled before truncation so that fractional seeds still differ.
    const auto s = static_cast<std::uint32_t>(static_cast<std::int32_t>(seed * 977.0f));
    const float g0 = Gradient(i, s);
    const float g1 = Gradient(i + 1, s);
    const float v0 = g0 * f;
    const float v1 = g1 * (f - 1.0f);
    // This fade has zero slope at both ends, so neighbouring cells join smoothly. At f = 0.5 it is
    // 0.5; slopes 1 and -1 then give v0 = v1 = 0.5 and a result of 1.
    const float fade = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    // Two gradients of magnitude ≤ 1 reach at most 0.5 between lattice points; scale to [-1, 1].
    const float v = 2.0f * (v0 + (v1 - v0) * fade);
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}

void NoiseSettings::Evaluate(float time, float amplitudeGain, float seed, math::Vector3& positionOffset,
                             math::Vector3& eulerOffset) const {
    for (int axis = 0; axis < 3; ++axis) {
        positionOffset[axis] = amplitudeGain * Layered(position, axis, time, seed);
        // The shifted seed keeps rotation from repeating the position noise.
        eulerOffset[axis] = amplitudeGain * Layered(orientation, axis, time, seed + 101.0f);
    }
}

} // namespace vcam
