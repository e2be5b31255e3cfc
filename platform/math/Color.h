/*
 * Holds a colour as four plain floats and does its arithmetic on all four channels alike, so alpha
 * is added, scaled and blended together with r, g and b. No result is clamped to [0, 1]; code that
 * needs that range must clamp for itself.
 */
#pragma once

namespace math {

// An RGBA colour, floats nominally in [0, 1] (values outside are kept: HDR and tinting arithmetic).
//
// == and != are approximate like the vectors: squared distance of (r, g, b, a) below 1e-10.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // Gives transparent black, while the constructor below makes a colour opaque when alpha is
    // left out.
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    // Color is still incomplete inside its own body, so these are only declared here and get their
    // constexpr values after the class.
    static const Color white, black, red, green, blue, clear, yellow, gray, grey, cyan, magenta;

    // There is no range check: any index other than 0, 1 or 2 reads alpha.
    constexpr float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
    constexpr float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }

    // Perceived brightness (Rec. 601 weights), ignoring alpha.
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // Alpha is left out, and HDR values come through whole: (2, 0.5, 1) gives 2.
    constexpr float maxColorComponent() const { return r > g ? (r > b ? r : b) : (g > b ? g : b); }

    static Color Lerp(const Color& a, const Color& b, float t); // t clamped to [0, 1]
    // A t outside [0, 1] extrapolates: from 0.2 to 0.6 with t = 2 a channel reaches 1.0.
    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }

    constexpr Color& operator+=(const Color& o) {
        r += o.r;
        g += o.g;
        b += o.b;
        a += o.a;
        return *this;
    }
    constexpr Color& operator-=(const Color& o) {
        r -= o.r;
        g -= o.g;
        b -= o.b;
        a -= o.a;
        return *this;
    }
    constexpr Color& operator*=(float s) {
        r *= s;
        g *= s;
        b *= s;
        a *= s;
        return *this;
    }
};

inline constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
// Alpha is subtracted too, so the difference of two opaque colours has alpha 0: red - green is (1,
// -1, 0, 0).
inline constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Componentwise (tinting).
inline constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
// Scaling to darken also fades: white * 0.5f has alpha 0.5, unlike gray, which stays opaque.
inline constexpr Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
inline constexpr Color operator*(float s, const Color& c) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
inline constexpr Color operator/(const Color& c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
// The limit is a distance of about 1e-5, far below one 8-bit step (1/255, about 0.004), so colours
// that differ by such a step stay unequal. A NaN channel makes a colour unequal even to itself.
inline constexpr bool operator==(const Color& x, const Color& y) {
    const Color d = x - y;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}
inline constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
// The engine's yellow is slightly warm, not pure (1, 1, 0).
inline constexpr Color Color::yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};

} // namespace math
