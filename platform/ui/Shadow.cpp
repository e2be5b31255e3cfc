/*
 * Draws extra offset copies of a mesh behind the original by appending to the same vertex and
 * index lists. Each ModifyMesh takes the original counts first, appends its copies, then rotates
 * the index list once. The counts must come before the first append, since they mark where the
 * original ends.
 */
#include "platform/ui/Shadow.h"

#include "platform/engine/FieldVisitor.h"

#include <algorithm>

namespace ui {

void Shadow::AppendCopy(VertexHelper& vh, int count, int indexCount, const math::Vector2& offset) const {
    // Taken from the current size, not `count`, so an Outline over 4 vertices gets bases 4, 8, 12
    // and 16 for its copies.
    const int base = vh.currentVertCount();
    const math::Color32 c = math::Color32::FromColor(effectColor);
    for (int i = 0; i < count; ++i) {
        UIVertex v = vh.vertices[static_cast<std::size_t>(i)];
        v.position.x += offset.x;
        v.position.y += offset.y;
        // Adding 127 rounds to nearest: alphas 128 and 128 give 16511 / 255 = 64.
        const std::uint8_t alpha =
            useGraphicAlpha
                ? static_cast<std::uint8_t>((static_cast<unsigned>(c.a) * v.color.a + 127u) / 255u)
                : c.a;
        v.color = {c.r, c.g, c.b, alpha};
        vh.vertices.push_back(v);
    }
    for (int i = 0; i < indexCount; ++i)
        vh.indices.push_back(vh.indices[static_cast<std::size_t>(i)] + static_cast<std::uint32_t>(base));
}

void Shadow::MoveCopiesBehind(VertexHelper& vh, int vertexCount, int indexCount) {
    // Triangles draw in index order: rotating the index list puts the copies' triangles first.
    std::rotate(vh.indices.begin(), vh.indices.begin() + indexCount, vh.indices.end());
    (void)vertexCount;
}

void Shadow::ModifyMesh(VertexHelper& vh) {
    const int count = vh.currentVertCount();
    const int indices = vh.currentIndexCount();
    if (count == 0) return;
    AppendCopy(vh, count, indices, effectDistance);
    MoveCopiesBehind(vh, count, indices);
}

void Outline::ModifyMesh(VertexHelper& vh) {
    const int count = vh.currentVertCount();
    const int indices = vh.currentIndexCount();
    if (count == 0) return;
    const math::Vector2 d = effectDistance;
    AppendCopy(vh, count, indices, {d.x, d.y});
    AppendCopy(vh, count, indices, {d.x, -d.y});
    AppendCopy(vh, count, indices, {-d.x, d.y});
    AppendCopy(vh, count, indices, {-d.x, -d.y});
    MoveCopiesBehind(vh, count, indices);
}

void Shadow::Visit(engine::FieldVisitor& v) {
    v.Field("effectColor", effectColor);
    v.Field("effectDistance", effectDistance);
    v.Field("useGraphicAlpha", useGraphicAlpha);
}

} // namespace ui
