#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/detail/EnabledList.h"
#include "platform/math/Bounds.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Material;
class FieldVisitor;
class DynamicGeometrySink;
struct RenderView;

enum class ShadowCastingMode : std::uint8_t { Off, On, TwoSided, ShadowsOnly };

// Anything the renderer draws. While enabled and active in the hierarchy it is listed in
// Renderer::All(), which the renderer walks each frame (no scene walk); the camera culling mask
// is tested against its GameObject's layer.
//
// Mesh-based renderers (MeshRenderer) give the renderer a mesh and their materials. Renderers
// that build geometry for each camera (particles, trails) override BuildGeometry() instead and
// return true from HasDynamicGeometry().
class Renderer : public Behaviour {
public:
    ~Renderer() override;

    std::vector<std::shared_ptr<Material>> sharedMaterials;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    // Within one render queue, lower orders draw first (transparent ones before depth sorting).
    int sortingOrder = 0;

    Material* sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The renderer's own copy of its first material, made on first use (so changing it touches
    // no other renderer); later calls return the same copy.
    Material* material();

    // World-space bounds, for culling and depth sorting. The default is a point at the position.
    virtual math::Bounds bounds() const;

    virtual bool HasDynamicGeometry() const { return false; }
    // Called once for each camera that sees this renderer's layer, in the Render phase.
    virtual void BuildGeometry(const RenderView& /*view*/, DynamicGeometrySink& /*sink*/) {}

    // The renderers enabled and active right now, in the order they became so (stable).
    static const std::vector<Renderer*>& All();

    // "materials" (asset references to ".mat" files), "shadowCastingMode", "receiveShadows",
    // "sortingOrder".
    void Visit(FieldVisitor& v) override;

protected:
    Renderer() = default;
    Renderer(const Renderer& other);

    // Registration happens here; subclasses hook OnRendererEnable / OnRendererDisable instead.
    void OnEnable() final;
    void OnDisable() final;
    virtual void OnRendererEnable() {}
    virtual void OnRendererDisable() {}

private:
    void Unlist();
    std::shared_ptr<Material> ownMaterial_;
    detail::ListSlot listSlot_;
};

} // namespace engine
