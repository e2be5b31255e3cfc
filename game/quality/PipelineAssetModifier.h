#pragma once

namespace render {
class RenderPipelineAsset;
}

namespace Game::Quality {

// The quality system's handle on the render pipeline asset's switches. Changes take effect from
// the next frame (the renderer reads the asset at the start of each).
class PipelineAssetModifier {
public:
    explicit PipelineAssetModifier(render::RenderPipelineAsset& asset) : asset_(&asset) {}

    float RenderScale() const;
    void RenderScale(float value);
    bool HDR() const;
    void HDR(bool value);
    // Main-light shadows.
    bool Shadow() const;
    void Shadow(bool value);
    bool SoftShadow() const;
    void SoftShadow(bool value);

    render::RenderPipelineAsset& Asset() const { return *asset_; }

private:
    render::RenderPipelineAsset* asset_;
};

} // namespace Game::Quality
