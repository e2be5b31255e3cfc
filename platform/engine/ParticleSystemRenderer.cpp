#include "platform/engine/ParticleSystemRenderer.h"

#include "platform/engine/DynamicGeometry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/detail/EffectMaterial.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace detail {
const Material& DefaultEffectMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>("Unlit");
        m->name = "Default-Effect";
        m->SetTransparent(true);
        m->cullMode = CullMode::Off;
        return m;
    }();
    return *material;
}
} // namespace detail

ParticleSystem* ParticleSystemRenderer::system() const { return GetComponent<ParticleSystem>(); }

math::Bounds ParticleSystemRenderer::bounds() const {
    const ParticleSystem* ps = system();
    return ps ? ps->bounds() : Renderer::bounds();
}

void ParticleSystemRenderer::BuildGeometry(const RenderView& view, DynamicGeometrySink& sink) {
    ParticleSystem* ps = system();
    if (!ps || ps->particleCount() == 0) return;
    const int quads = std::min(
        ps->BuildQuads(view.rotation * math::Vector3::right, view.rotation * math::Vector3::up), kMaxQuads);
    const auto needed = static_cast<std::size_t>(quads) * 6;
    if (indices_.size() < needed) {
        // Grown once to the system's budget, then reused every frame.
        const auto budget = static_cast<std::size_t>(std::clamp(ps->main.maxParticles, quads, kMaxQuads));
        indices_.resize(budget * 6);
        for (std::size_t q = 0; q < budget; ++q) {
            const auto b = static_cast<std::uint16_t>(q * 4);
            const std::uint16_t quad[6] = {
                b, static_cast<std::uint16_t>(b + 2), static_cast<std::uint16_t>(b + 1),
                b, static_cast<std::uint16_t>(b + 3), static_cast<std::uint16_t>(b + 2)};
            std::copy(quad, quad + 6, indices_.begin() + static_cast<std::ptrdiff_t>(q * 6));
        }
    }
    DynamicDrawOptions options;
    options.sortingOrder = sortingOrder;
    const Material* m = sharedMaterial();
    sink.Draw(m ? *m : detail::DefaultEffectMaterial(), ps->quadVertices().data(), quads * 4, indices_.data(),
              quads * 6, options);
}

} // namespace engine
