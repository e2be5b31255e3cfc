#pragma once

#include <cstdint>

#include "platform/math/Color.h"

namespace math {

// An RGBA colour with 8 bits a channel: vertex colours, texture pixels, colours written in assets
// as hex.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}

    // Each channel clamped to [0, 1], scaled to 0..255 and rounded to nearest; NaN gives 0.
    static Color32 FromColor(const Color& c);
    // Each channel / 255.
    constexpr Color toColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    // 0xRRGGBBAA.
    constexpr std::uint32_t rgba() const {
        return (std::uint32_t{r} << 24) | (std::uint32_t{g} << 16) | (std::uint32_t{b} << 8) |
               std::uint32_t{a};
    }
    static constexpr Color32 FromRgba(std::uint32_t v) {
        return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
    }
};

inline constexpr bool operator==(const Color32& x, const Color32& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
inline constexpr bool operator!=(const Color32& x, const Color32& y) { return !(x == y); }

} // namespace math
