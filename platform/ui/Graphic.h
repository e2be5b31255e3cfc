#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/ui/UIVertex.h"

#include <memory>

namespace engine {
class Material;
class Texture;
} // namespace engine

namespace ui {

class Canvas;
class RectTransform;

// What a graphic is drawn with: batches join graphics whose keys are equal.
struct BatchKey {
    const engine::Texture* texture = nullptr;   // null: plain white
    const engine::Material* material = nullptr; // null: the default UI material
    friend bool operator==(const BatchKey&, const BatchKey&) = default;
};

// Something drawn on a canvas: a rectangle-shaped mesh in the RectTransform's local space with a
// colour, a texture and a material. It is hit by pointer raycasts when raycastTarget is set (and
// no canvas group above blocks them). Subclasses build their mesh in OnPopulateMesh; the mesh is
// rebuilt only when marked dirty or when the rectangle changed, and components implementing
// IMeshModifier on the same object (Shadow, Outline) then edit it.
class Graphic : public engine::Behaviour {
public:
    const math::Color& color() const { return color_; }
    void SetColor(const math::Color& c);

    // A colour multiplied in when drawn, without rebuilding the mesh: a button's state tint.
    const math::Color& tint() const { return tint_; }
    void SetTint(const math::Color& c) { tint_ = c; }

    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // Null means the default UI material. Materials are shared assets; a graphic only points at one.
    const std::shared_ptr<engine::Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<engine::Material> material);

    virtual const engine::Texture* mainTexture() const { return nullptr; }
    // The same texture held shared, for the material a batch draws with.
    virtual std::shared_ptr<engine::Texture> mainTextureShared() const { return nullptr; }
    BatchKey batchKey() const { return {mainTexture(), material_.get()}; }

    RectTransform* rectTransform() const;
    // The sorting unit this graphic was last listed in (null before the first canvas update or
    // when it lies under no canvas).
    Canvas* canvas() const { return canvas_; }

    // The mesh in local space, rebuilt first when needed.
    const VertexHelper& mesh();
    void SetVerticesDirty() { verticesDirty_ = true; }
    void SetAllDirty() { verticesDirty_ = true; }
    // Bumped at each rebuild.
    unsigned meshVersion() const { return meshVersion_; }

    // True when a pointer at this local point hits the graphic (the rectangle by default).
    virtual bool IsRaycastLocationValid(const math::Vector2& localPoint) const;

    // What the last canvas update passed down to this graphic.
    float inheritedAlpha() const { return inheritedAlpha_; }
    bool raycastBlockedByGroup() const { return raycastBlocked_; }
    bool hasClipRect() const { return hasClip_; }
    // In the space of the unit's root canvas (its RectTransform's local space).
    const math::Rect& clipRect() const { return clipRect_; }
    int depth() const { return depth_; }
    // Local space to the root canvas's space (its RectTransform's local space).
    const math::Matrix4x4& localToCanvas() const { return localToCanvas_; }

    void Visit(engine::FieldVisitor& visitor) override;

    ~Graphic() override;

protected:
    Graphic() = default;
    Graphic(const Graphic& other);

    // Builds the mesh. The default is the rectangle in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& vh);
    // Extra reasons to rebuild (text compares the canvas scale it rasterised for).
    virtual bool NeedsRebuild() const { return false; }

    void OnDisable() override;

private:
    friend class Canvas;
    void ClearCanvasLink();

    math::Color color_ = math::Color::white;
    math::Color tint_ = math::Color::white;
    bool raycastTarget_ = true;
    std::shared_ptr<engine::Material> material_;
    VertexHelper mesh_;
    bool verticesDirty_ = true;
    unsigned builtLayoutVersion_ = ~0u;
    unsigned meshVersion_ = 0;

    Canvas* canvas_ = nullptr;
    float inheritedAlpha_ = 1.0f;
    bool raycastBlocked_ = false;
    bool hasClip_ = false;
    math::Rect clipRect_{};
    int depth_ = -1;
    math::Matrix4x4 localToCanvas_ = math::Matrix4x4::identity;
};

// A component that edits the mesh of the graphic on its object after it is built.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vh) = 0;
};

} // namespace ui
