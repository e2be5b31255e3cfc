/*
 * Keeps the process-wide list of enabled renderers and manages each one's materials. Enabling adds
 * a renderer to the list; disabling or destruction takes it out, so the list keeps no pointer to a
 * destroyed one. Slot 0 of sharedMaterials holds either a shared material or the renderer's own
 * copy, and comparing it with ownMaterial_ tells which.
 */
#include "platform/engine/Renderer.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Material.h"
#include "platform/engine/Transform.h"
#include "platform/engine/detail/EnabledList.h"

namespace engine {
namespace {
detail::EnabledList<Renderer>& List() {
    // Never destroyed: components released by static destructors at exit still find it.
    static auto* list = new detail::EnabledList<Renderer>();
    return *list;
}
} // namespace

// The list slot is not copied: a clone starts unlisted and joins the list through its own
// OnEnable.
Renderer::Renderer(const Renderer& other)
    : Behaviour(other), sharedMaterials(other.sharedMaterials), shadowCastingMode(other.shadowCastingMode),
      receiveShadows(other.receiveShadows), sortingOrder(other.sortingOrder) {
    // A clone of a renderer with its own material gets its own copy too.
    if (other.ownMaterial_ && !sharedMaterials.empty() && sharedMaterials[0] == other.ownMaterial_) {
        // Otherwise slot 0 would still point at the original's copy, and a change made through the
        // original's material() would show on the clone.
        ownMaterial_ = std::make_shared<Material>(*other.ownMaterial_);
        sharedMaterials[0] = ownMaterial_;
    }
}

Renderer::~Renderer() { Unlist(); }

Material* Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0].get();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(material));
    else
        sharedMaterials[0] = std::move(material);
}

Material* Renderer::material() {
    // The copy counts only while it still sits in slot 0. After SetSharedMaterial puts material B
    // there, the next call drops the old copy and clones B.
    if (ownMaterial_ && !sharedMaterials.empty() && sharedMaterials[0] == ownMaterial_)
        return ownMaterial_.get();
    ownMaterial_ = sharedMaterials.empty() || !sharedMaterials[0]
                       ? std::make_shared<Material>()
                       : std::make_shared<Material>(*sharedMaterials[0]);
    SetSharedMaterial(ownMaterial_);
    return ownMaterial_.get();
}

math::Bounds Renderer::bounds() const { return {transform()->position(), math::Vector3::zero}; }

const std::vector<Renderer*>& Renderer::All() { return List().items(); }

void Renderer::OnEnable() {
    List().Add(this, listSlot_);
    OnRendererEnable();
}

void Renderer::OnDisable() {
    Unlist();
    OnRendererDisable();
}

void Renderer::Unlist() {
    List().Remove(listSlot_, [](Renderer& r) -> detail::ListSlot& { return r.listSlot_; });
}

void Renderer::Visit(FieldVisitor& v) {
    v.Field("materials", sharedMaterials);
    v.Field("shadowCastingMode", shadowCastingMode);
    v.Field("receiveShadows", receiveShadows);
    v.Field("sortingOrder", sortingOrder);
}

} // namespace engine
