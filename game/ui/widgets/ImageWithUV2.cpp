/*
 * Gives an image's first four vertices a second UV set running from 0 to 1.
 */
#include "game/ui/widgets/ImageWithUV2.h"

#include "platform/ui/UIVertex.h"

namespace Game::UI {

void ImageWithUV2::OnPopulateMesh(ui::VertexHelper& vh) {
    // The base call must come first, since it builds the vertices.
    ui::Image::OnPopulateMesh(vh);
    static const math::Vector4 corners[4] = {{0, 1, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}};
    for (std::size_t i = 0; i < 4 && i < vh.vertices.size(); ++i)
        vh.vertices[i].uv1 = corners[i];
}

} // namespace Game::UI
