/*
 * Draws the particle system found on the same object as one batch of camera-facing quads.
 * BuildGeometry has the system write its vertices for the current view, pairs them with an index
 * list kept between frames, and hands both to the sink. The default texture and materials are
 * built on first use and then shared by every renderer without a material of its own.
 */
#include "platform/engine/ParticleSystemRenderer.h"

#include "platform/engine/DynamicGeometry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Texture.h"
#include "platform/engine/detail/EffectMaterial.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {

const std::shared_ptr<Texture2D>& ParticleSystemRenderer::DefaultParticleTexture() {
    static const std::shared_ptr<Texture2D> dot = [] {
        constexpr int kSize = 64;
        auto t = std::make_shared<Texture2D>(kSize, kSize);
        t->name = "Default-Particle";
        t->wrapMode = TextureWrapMode::Clamp;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Samples at pixel centres, mapped to -1..1: x = 0 gives -0.984 and x = 63 gives
                // 0.984, so the dot is symmetric.
                const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
                // Clamped because the falloff below would rise again beyond 1, leaving the corners
                // visible.
                const float r = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
                // At r = 0.5 this is 0.75 squared, 0.5625, stored as alpha 143.
                const float a = (1.0f - r * r) * (1.0f - r * r); // smooth to zero at the rim
                t->SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(a * 255.0f + 0.5f)});
            }
        }
        t->Apply();
        return t;
    }();
    return dot;
}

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

namespace {
const Material& DefaultParticleMaterial() {
    static const std::shared_ptr<Material> material = [] {
        // A copy, so that setting the name and texture leaves the shared effect material
        // untouched.
        auto m = std::make_shared<Material>(detail::DefaultEffectMaterial());
        m->name = "Default-Particle";
        m->mainTexture = ParticleSystemRenderer::DefaultParticleTexture();
        return m;
    }();
    return *material;
}
} // namespace

ParticleSystem* ParticleSystemRenderer::system() const { return GetComponent<ParticleSystem>(); }

math::Bounds ParticleSystemRenderer::bounds() const {
    const ParticleSystem* ps = system();
    return ps ? ps->bounds() : Renderer::bounds();
}

void ParticleSystemRenderer::BuildGeometry(const RenderView& view, DynamicGeometrySink& sink) {
    ParticleSystem* ps = system();
    if (!ps || ps->particleCount() == 0) return;
    // Particles beyond kMaxQuads are left out of the draw, though they are still simulated.
    const int quads = std::min(
        ps->BuildQuads(view.rotation * math::Vector3::right, view.rotation * math::Vector3::up), kMaxQuads);
    const auto needed = static_cast<std::size_t>(quads) * 6;
    if (indices_.size() < needed) {
        // Grown once to the system's budget, then reused every frame.
        const auto budget = static_cast<std::size_t>(std::clamp(ps->main.maxParticles, quads, kMaxQuads));
        indices_.resize(budget * 6);
        for (std::size_t q = 0; q < budget; ++q) {
            // Indices are 16 bits wide, so vertex numbers end at 65535 and kMaxQuads must not
            // exceed 16384.
            const auto b = static_cast<std::uint16_t>(q * 4);
            // Two triangles per quad: quad 1 gives 4, 6, 5 and 4, 7, 6. The pattern depends only
            // on the quad's number, so any shorter draw can use the front of the same list.
            const std::uint16_t quad[6] = {
                b, static_cast<std::uint16_t>(b + 2), static_cast<std::uint16_t>(b + 1),
                b, static_cast<std::uint16_t>(b + 3), static_cast<std::uint16_t>(b + 2)};
            std::copy(quad, quad + 6, indices_.begin() + static_cast<std::ptrdiff_t>(q * 6));
        }
    }
    DynamicDrawOptions options;
    options.sortingOrder = sortingOrder;
    const Material* m = sharedMaterial();
    sink.Draw(m ? *m : DefaultParticleMaterial(), ps->quadVertices().data(), quads * 4, indices_.data(),
              quads * 6, options);
}

} // namespace engine
