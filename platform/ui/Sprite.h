#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"

#include <memory>
#include <string>

namespace engine {
class Texture2D;
}

namespace ui {

// A rectangle of a texture atlas that images draw. Pixel values count from the texture's
// bottom-left corner (row 0 is the bottom row). `border` (left, bottom, right, top, pixels) marks
// the edges a sliced image keeps unstretched. Sprites are shared assets (std::shared_ptr), made by
// the sprite loader from ".sprite" files.
struct Sprite {
    std::string name;
    std::shared_ptr<engine::Texture2D> texture;
    math::Rect rect; // pixels of the texture
    math::Vector4 border{0.0f, 0.0f, 0.0f, 0.0f};
    math::Vector2 pivot{0.5f, 0.5f}; // fraction of rect
    float pixelsPerUnit = 100.0f;

    // rect in texture coordinates: (xMin, yMin, xMax, yMax).
    math::Vector4 outerUV() const;
    // The same inset by the border.
    math::Vector4 innerUV() const;
    bool hasBorder() const {
        return border.x > 0.0f || border.y > 0.0f || border.z > 0.0f || border.w > 0.0f;
    }
};

} // namespace ui
