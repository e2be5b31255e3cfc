#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Graphic.h"

namespace ui {

// A copy of the graphic's mesh drawn behind it, offset by effectDistance (canvas units) in
// effectColor: a drop shadow that keeps white text readable over the 3D scene.
class Shadow : public engine::Behaviour, public IMeshModifier {
public:
    Shadow() = default;
    Shadow(const Shadow&) = default;

    math::Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    math::Vector2 effectDistance{1.0f, -1.0f};
    // Multiplies the copy's alpha by the graphic's own vertex alpha (fading text fades its shadow).
    bool useGraphicAlpha = true;

    void ModifyMesh(VertexHelper& vh) override;
    void Visit(engine::FieldVisitor& visitor) override;

protected:
    // Adds one offset copy of vertices [0, count) and of the first `indexCount` indices, then
    // moves the copy in front of the original so it draws first.
    void AppendCopy(VertexHelper& vh, int count, int indexCount, const math::Vector2& offset) const;
    // Moves everything appended after the first `count` vertices in front of them.
    static void MoveCopiesBehind(VertexHelper& vh, int vertexCount, int indexCount);
};

// Four copies offset diagonally by ±effectDistance: an outline around glyphs.
class Outline final : public Shadow {
public:
    Outline() = default;
    Outline(const Outline&) = default;
    void ModifyMesh(VertexHelper& vh) override;
};

} // namespace ui
