#pragma once

#include "platform/math/Vector2.h"

namespace math {

// An axis-aligned 2D rectangle: (x, y) is the minimum corner, width and height extend towards +X and
// +Y. Screen and UI rectangles use it with y up.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }
    static const Rect zero;

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Setting one edge keeps the opposite edge where it is.
    constexpr void SetXMin(float v) {
        width += x - v;
        x = v;
    }
    constexpr void SetYMin(float v) {
        height += y - v;
        y = v;
    }
    constexpr void SetXMax(float v) { width = v - x; }
    constexpr void SetYMax(float v) { height = v - y; }
    // Moves the rectangle so its centre is at c; the size is kept.
    constexpr void SetCenter(const Vector2& c) {
        x = c.x - width * 0.5f;
        y = c.y - height * 0.5f;
    }

    // Min edges inclusive, max edges exclusive, so rectangles that tile a screen never both claim a
    // point. A rectangle with negative width or height contains nothing.
    constexpr bool Contains(const Vector2& p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    // The two rectangles share some area (touching edges do not count).
    constexpr bool Overlaps(const Rect& o) const {
        return o.x < x + width && o.x + o.width > x && o.y < y + height && o.y + o.height > y;
    }
};

inline constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

inline constexpr Rect Rect::zero{0.0f, 0.0f, 0.0f, 0.0f};

} // namespace math
