/*
 * Builds a flat rectangular grid mesh in a single pass over its vertices. Each vertex beyond the
 * first row and column closes one cell with the three neighbours already in the list, and AddQuad
 * turns that cell into two triangles. The finished lists then go to the mesh, which works out its
 * bounds and normals.
 */
#include "game/car/damage/MeshUtility.h"

#include "platform/engine/Mesh.h"
#include "platform/math/Vector3.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Game::Car {

std::shared_ptr<engine::Mesh> MeshUtility::CreateQuad(math::Vector2 gridSize, float vertexSpace,
                                                      float defaultHeight) {
    // The negated comparison also rejects NaN, which a plain "<= 0" test would let through.
    if (!(vertexSpace > 0.0f) || !std::isfinite(vertexSpace))
        throw std::invalid_argument("MeshUtility.CreateQuad: vertexSpace must be above 0");
    if (!(gridSize.x >= 0.0f) || !(gridSize.y >= 0.0f) || !std::isfinite(gridSize.x) ||
        !std::isfinite(gridSize.y))
        throw std::invalid_argument("MeshUtility.CreateQuad: gridSize must be finite and not negative");
    // A grid narrower than one vertex space still gets one cell, so no step divides by zero.
    const int cx = std::max(1, static_cast<int>(std::floor(gridSize.x / vertexSpace)));
    const int cy = std::max(1, static_cast<int>(std::floor(gridSize.y / vertexSpace)));
    // The cells stretch to fill the whole size: 5 m at a vertexSpace of 2 gives floor(2.5) = 2
    // cells of 2.5 m each.
    const float stepX = gridSize.x / static_cast<float>(cx);
    const float stepY = gridSize.y / static_cast<float>(cy);
    std::vector<math::Vector3> vertices;
    std::vector<math::Vector2> uvs;
    std::vector<std::uint32_t> triangles;
    vertices.reserve(static_cast<std::size_t>((cx + 1) * (cy + 1)));
    uvs.reserve(vertices.capacity());
    for (int i = 0; i <= cy; ++i) {
        for (int j = 0; j <= cx; ++j) {
            vertices.push_back({stepX * static_cast<float>(j) - gridSize.x * 0.5f, defaultHeight,
                                stepY * static_cast<float>(i) - gridSize.y * 0.5f});
            uvs.push_back({static_cast<float>(j) / static_cast<float>(cx),
                           static_cast<float>(i) / static_cast<float>(cy)});
            if (i > 0 && j > 0) {
                // k counts the vertex just added, so k - 1 is this corner and k - 2 its left
                // neighbour; a row holds cx + 1 vertices, which puts the corners below at k - cx -
                // 2 and k - cx - 3. With cx = 2 the first quad comes at k = 5 and joins 0, 3, 4
                // and 1.
                const int k = static_cast<int>(vertices.size());
                AddQuad(k - cx - 3, k - 2, k - 1, k - cx - 2, &triangles);
            }
        }
    }
    auto mesh = std::make_shared<engine::Mesh>("Quad");
    mesh->SetVertices(vertices);
    mesh->SetUVs(uvs);
    mesh->SetTriangles(triangles);
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    return mesh;
}

void MeshUtility::AddQuad(int leftBottom, int leftTop, int rightTop, int rightBottom,
                          std::vector<std::uint32_t>* triangles) {
    if (!triangles || leftBottom < 0 || leftTop < 0 || rightTop < 0 || rightBottom < 0) return;
    const auto lb = static_cast<std::uint32_t>(leftBottom);
    const auto lt = static_cast<std::uint32_t>(leftTop);
    const auto rt = static_cast<std::uint32_t>(rightTop);
    const auto rb = static_cast<std::uint32_t>(rightBottom);
    // Both triangles run in the same turning direction, which makes the faces point to +Y;
    // swapping two indices would flip one.
    triangles->insert(triangles->end(), {lb, lt, rb, lt, rt, rb});
}

} // namespace Game::Car
