#pragma once

#include "platform/math/Color32.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

#include <cstdint>
#include <vector>

namespace ui {

// One vertex of a UI mesh: position in the graphic's local space (canvas units, y up), vertex
// colour, the texture coordinate and a second set (uv1) for shaders that need one.
struct UIVertex {
    math::Vector3 position;
    math::Color32 color{255, 255, 255, 255};
    math::Vector2 uv0;
    math::Vector4 uv1;
};

// The mesh a graphic builds: a vertex list and a triangle list (three indices per triangle).
// Builders reuse its storage: Clear keeps the capacity, so a rebuilt mesh allocates nothing once
// it has reached its size.
class VertexHelper {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    int currentVertCount() const { return static_cast<int>(vertices.size()); }
    int currentIndexCount() const { return static_cast<int>(indices.size()); }

    void AddVert(const UIVertex& v) { vertices.push_back(v); }
    void AddVert(const math::Vector3& position, math::Color32 color, const math::Vector2& uv) {
        vertices.push_back({position, color, uv, {}});
    }
    void AddTriangle(int a, int b, int c) {
        indices.push_back(static_cast<std::uint32_t>(a));
        indices.push_back(static_cast<std::uint32_t>(b));
        indices.push_back(static_cast<std::uint32_t>(c));
    }
    // Four corners in order bottom-left, top-left, top-right, bottom-right as two
    // counter-clockwise triangles.
    void AddQuad(const math::Vector2& min, const math::Vector2& max, math::Color32 color,
                 const math::Vector2& uvMin, const math::Vector2& uvMax) {
        const int start = currentVertCount();
        AddVert({min.x, min.y, 0.0f}, color, {uvMin.x, uvMin.y});
        AddVert({min.x, max.y, 0.0f}, color, {uvMin.x, uvMax.y});
        AddVert({max.x, max.y, 0.0f}, color, {uvMax.x, uvMax.y});
        AddVert({max.x, min.y, 0.0f}, color, {uvMax.x, uvMin.y});
        AddTriangle(start, start + 2, start + 1);
        AddTriangle(start, start + 3, start + 2);
    }

    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;
};

} // namespace ui
