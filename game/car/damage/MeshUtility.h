#pragma once

#include "platform/math/Vector2.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Mesh;
}

namespace Game::Car {

// Builds flat grid meshes (a test panel to dent, a patch of ground). Nothing calls it at run time.
class MeshUtility {
public:
    // A grid of gridSize.x × gridSize.y metres on the XZ plane at height defaultHeight, centred on
    // the origin and facing +Y, with floor(size ÷ vertexSpace) cells a side (at least one) and uvs
    // from 0 to 1; bounds and normals computed. Throws std::invalid_argument for a vertexSpace that
    // is not above 0 or a size that is negative or not finite.
    static std::shared_ptr<engine::Mesh> CreateQuad(math::Vector2 gridSize, float vertexSpace,
                                                    float defaultHeight);
    // Appends the quad's two triangles (left-bottom, left-top, right-bottom) and (left-top,
    // right-top, right-bottom); nothing when an index is negative or there is no list.
    static void AddQuad(int leftBottom, int leftTop, int rightTop, int rightBottom,
                        std::vector<std::uint32_t>* triangles);
};

} // namespace Game::Car
