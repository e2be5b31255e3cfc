/*
 * Converts a sprite's pixel rectangle to texture coordinates by dividing by the texture's size, or
 * by the rectangle's own size when there is no texture.
 */
#include "platform/ui/Sprite.h"

#include "platform/engine/Texture.h"

namespace ui {

math::Vector4 Sprite::outerUV() const {
    const float w = texture ? static_cast<float>(texture->width()) : rect.width;
    const float h = texture ? static_cast<float>(texture->height()) : rect.height;
    // An empty size would divide by zero, so the full range is returned.
    if (w <= 0.0f || h <= 0.0f) return {0.0f, 0.0f, 1.0f, 1.0f};
    return {rect.xMin() / w, rect.yMin() / h, rect.xMax() / w, rect.yMax() / h};
}

math::Vector4 Sprite::innerUV() const {
    const float w = texture ? static_cast<float>(texture->width()) : rect.width;
    const float h = texture ? static_cast<float>(texture->height()) : rect.height;
    if (w <= 0.0f || h <= 0.0f) return {0.0f, 0.0f, 1.0f, 1.0f};
    // On a 256 by 128 texture, xMin 64 with left border 8 gives 72 / 256 = 0.28125.
    return {(rect.xMin() + border.x) / w, (rect.yMin() + border.y) / h, (rect.xMax() - border.z) / w,
            (rect.yMax() - border.w) / h};
}

} // namespace ui
