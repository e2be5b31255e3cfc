#pragma once

#include "platform/ui/Image.h"

namespace Game::UI {

// An image whose mesh carries a second set of texture coordinates (UV channel 1) spanning the
// quad, for shaders that need the position inside the image whatever the sprite's rectangle.
// Meant for simple (four-vertex) images.
class ImageWithUV2 final : public ui::Image {
public:
    ImageWithUV2() = default;
    ImageWithUV2(const ImageWithUV2& other) : ui::Image(other) {}

protected:
    void OnPopulateMesh(ui::VertexHelper& vh) override;
};

} // namespace Game::UI
