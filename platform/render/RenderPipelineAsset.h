#pragma once

#include <memory>
#include <vector>

namespace render {

class ScriptableRendererFeature;

// The switches of the render pipeline that quality settings change at run time. One asset is
// active at a time (RenderPipelineAsset::active()); the renderer reads it at the start of every
// frame, so a change takes effect from the next frame.
class RenderPipelineAsset {
public:
    RenderPipelineAsset();
    ~RenderPipelineAsset();
    RenderPipelineAsset(const RenderPipelineAsset&) = delete;
    RenderPipelineAsset& operator=(const RenderPipelineAsset&) = delete;

    // Scale of the screen cameras' colour target against the window, clamped to [0.1, 2].
    float renderScale() const { return renderScale_; }
    void SetRenderScale(float scale);

    // Screen cameras render into a 16-bit float target, tone-mapped when it is shown (falls back
    // to 8 bits where the GPU cannot render to float targets; see Graphics::supportsHDR).
    bool supportsHDR = true;
    // The main light casts shadows (one shadow map a frame).
    bool supportsMainLightShadows = true;
    // Shadow edges filtered over several shadow-map texels instead of one.
    bool supportsSoftShadows = true;
    float shadowDistance = 40.0f;            // metres from the shadow camera covered by the map
    int mainLightShadowmapResolution = 1024; // texels a side

    // Renderer features, run for every camera in list order. The asset owns them; Create() is
    // called when one is added.
    void AddRendererFeature(std::unique_ptr<ScriptableRendererFeature> feature);
    const std::vector<std::unique_ptr<ScriptableRendererFeature>>& rendererFeatures() const {
        return features_;
    }
    // Removes (and destroys) a feature; false when not found.
    bool RemoveRendererFeature(const ScriptableRendererFeature* feature);

    // The asset the renderer uses; never null (a default asset exists from the start).
    static RenderPipelineAsset& active();
    // Makes `asset` active (not owned; it must outlive its use); null brings the default back.
    static void SetActive(RenderPipelineAsset* asset);

private:
    float renderScale_ = 1.0f;
    std::vector<std::unique_ptr<ScriptableRendererFeature>> features_;
};

} // namespace render
