#pragma once

#include "platform/engine/Renderer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class ParticleSystem;
class Texture2D;

// Draws the ParticleSystem on the same object: for each camera, one batch of quads facing it, with
// the renderer's material (a default unlit, alpha-blended one showing a soft round dot when it has
// none) and sorting order.
// One draw holds at most 16383 quads (16-bit indices); particles beyond that are not drawn.
class ParticleSystemRenderer final : public Renderer {
public:
    ParticleSystemRenderer() = default;
    ParticleSystemRenderer(const ParticleSystemRenderer& other) : Renderer(other) {}

    static constexpr int kMaxQuads = 16383;

    // A white dot with alpha falling off smoothly to its rim (64 × 64), the look of a particle
    // without an art texture; made once.
    static const std::shared_ptr<Texture2D>& DefaultParticleTexture();

    ParticleSystem* system() const;
    math::Bounds bounds() const override;
    bool HasDynamicGeometry() const override { return true; }
    void BuildGeometry(const RenderView& view, DynamicGeometrySink& sink) override;

private:
    std::vector<std::uint16_t> indices_;
};

} // namespace engine
