/*
 * Keeps a canvas element's mesh cached and rebuilds it lazily: setters only mark it dirty, and
 * mesh() does the work when next asked. A rebuild runs OnPopulateMesh, then hands the result to
 * the enabled mesh modifiers on the same object. The graphic and its canvas refer to each other by
 * raw pointers, so disabling or destroying a graphic cuts the link from this end.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace ui {

// Tint, mesh and canvas link are left at their defaults, so the copy starts dirty and unlisted.
Graphic::Graphic(const Graphic& other)
    : engine::Behaviour(other), color_(other.color_), raycastTarget_(other.raycastTarget_),
      material_(other.material_) {}

Graphic::~Graphic() { ClearCanvasLink(); }

void Graphic::ClearCanvasLink() {
    // The canvas lists are rebuilt at each canvas update; until then a disabled or destroyed
    // graphic must not be drawn or hit, so it takes itself out of its unit's list now.
    if (canvas_) {
        auto& list = canvas_->graphics_;
        // Nulled rather than erased, so the other entries keep their positions; readers of the
        // list must skip nulls.
        for (auto& g : list)
            if (g == this) g = nullptr;
    }
    canvas_ = nullptr;
    depth_ = -1;
}

void Graphic::OnDisable() { ClearCanvasLink(); }

void Graphic::SetColor(const math::Color& c) {
    if (c == color_) return;
    color_ = c;
    verticesDirty_ = true;
}

void Graphic::SetMaterial(std::shared_ptr<engine::Material> material) { material_ = std::move(material); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

const VertexHelper& Graphic::mesh() {
    const RectTransform* rt = rectTransform();
    const unsigned layout = rt ? rt->layoutVersion() : 0u;
    if (verticesDirty_ || layout != builtLayoutVersion_ || NeedsRebuild()) {
        // Cleared before building, so a SetVerticesDirty made during the build still triggers
        // another one next time.
        verticesDirty_ = false;
        builtLayoutVersion_ = layout;
        mesh_.Clear();
        OnPopulateMesh(mesh_);
        // Modifiers run in component order, each editing what the previous one left.
        for (const auto& c : gameObject()->components()) {
            if (c->IsDestroying()) continue;
            auto* behaviour = dynamic_cast<engine::Behaviour*>(c.get());
            if (behaviour && !behaviour->enabled()) continue;
            if (auto* modifier = dynamic_cast<IMeshModifier*>(c.get())) modifier->ModifyMesh(mesh_);
        }
        ++meshVersion_;
    }
    return mesh_;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const math::Rect r = rt->rect();
    vh.AddQuad(r.min(), r.max(), math::Color32::FromColor(color_), {0.0f, 0.0f}, {1.0f, 1.0f});
}

bool Graphic::IsRaycastLocationValid(const math::Vector2& localPoint) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return false;
    const math::Rect r = rt->rect();
    // Edges inclusive on both sides: a press exactly on a button's border still counts.
    return localPoint.x >= r.xMin() && localPoint.x <= r.xMax() && localPoint.y >= r.yMin() &&
           localPoint.y <= r.yMax();
}

void Graphic::Visit(engine::FieldVisitor& v) {
    v.Field("color", color_);
    v.Field("raycastTarget", raycastTarget_);
    v.Field("material", material_);
    // The visitor may have written color_ directly, bypassing SetColor.
    verticesDirty_ = true;
}

} // namespace ui
