#pragma once

#include "platform/engine/DynamicGeometry.h"
#include "platform/math/Rect.h"
#include "platform/ui/Graphic.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Material;
}

namespace ui {

class Canvas;

// One draw of a canvas: a material (its texture set) and a range of the built geometry.
struct UIDrawBatch {
    const engine::Material* material = nullptr;
    int firstVertex = 0;
    int vertexCount = 0;
    int firstIndex = 0; // indices count from the batch's first vertex
    int indexCount = 0;
};

// Turns a canvas sorting unit into as few draws as its order allows. Every graphic's mesh goes
// into one vertex list in world space (screen pixels for overlay canvases), coloured by its tint
// and the canvas groups' alpha, cut to its rect masks (graphics wholly outside are dropped). Then
// the graphics are regrouped: each is given the lowest layer above every earlier graphic it
// overlaps with another texture or material, and within a layer graphics sharing a texture and
// material are drawn together. Graphics that do not overlap can thus share a draw even when
// others come between them in the hierarchy, while anything drawn over something else still is.
//
// Storage is kept between builds, so building a steady canvas allocates nothing.
class CanvasBatcher {
public:
    void Build(const Canvas& unit);

    const std::vector<engine::DynamicVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint16_t>& indices() const { return indices_; }
    const std::vector<UIDrawBatch>& batches() const { return batches_; }
    // True when the vertices are screen pixels (overlay), false for world space.
    bool screenSpace() const { return screenSpace_; }
    int graphicsDrawn() const { return drawn_; }

    // The material a batch of this key draws with: the graphic's material (or the default) with
    // the texture set. Made once per pair and kept. The default for screen pixels is "UI" (drawn
    // over the picture); canvases in the scene take a depth-tested "Unlit" one without fog, so
    // scene geometry in front of them hides them.
    static const engine::Material* MaterialFor(const Graphic& graphic, bool screenSpace = true);
    static const std::shared_ptr<engine::Material>& DefaultMaterial();
    static const std::shared_ptr<engine::Material>& DefaultSceneMaterial();

private:
    struct Element {
        Graphic* graphic;
        BatchKey key;
        int keyId;
        int layer;
        int order;
        int firstVertex; // in scratch_
        int vertexCount;
        int firstIndex; // in scratchIndices_, relative to firstVertex
        int indexCount;
        math::Rect bounds; // canvas space
    };
    void AddGraphic(Graphic& graphic, int order);
    void ClipInto(const UIVertex* tri[3], const math::Rect& clip, const math::Matrix4x4& toCanvas,
                  const math::Color& tint, int& vertexCount, int& indexCount);

    std::vector<Element> elements_;
    std::vector<int> sorted_;
    std::vector<BatchKey> keys_;
    std::vector<engine::DynamicVertex> scratch_; // canvas space
    std::vector<std::uint32_t> scratchIndices_;
    std::vector<engine::DynamicVertex> vertices_;
    std::vector<std::uint16_t> indices_;
    std::vector<UIDrawBatch> batches_;
    bool screenSpace_ = true;
    int drawn_ = 0;
};

} // namespace ui
