#pragma once

#include "platform/render/RenderPass.h"

#include <memory>

namespace render {

class RenderPipelineAsset;

// Draws the UI canvases inside the camera renders: camera-space canvases in the render of their
// camera and world-space canvases in every camera whose culling mask has their layer, both after
// the scene's opaque objects (depth-tested against them) and before its transparent ones, farthest
// canvas first; overlay canvases last, over the finished picture of the
// highest base camera that draws to the screen. Each canvas goes out as the few draws its batcher
// made (one per texture and material where the overlaps allow). Steady frames allocate nothing.
class UIRenderFeature final : public ScriptableRendererFeature {
public:
    UIRenderFeature();
    ~UIRenderFeature() override;

    void Create() override;
    void AddRenderPasses(RenderPassQueue& queue, const CameraRenderData& camera) override;

    // UI draws submitted and canvases drawn since the counters were last reset (every frame
    // start when the render system runs in a loop; callers may reset them themselves).
    static int drawCalls();
    static int canvasesDrawn();
    static void ResetCounters();

    // Adds a UI feature to `asset` unless it already has one; returns it.
    static UIRenderFeature& AddTo(RenderPipelineAsset& asset);

private:
    class Pass;
    std::unique_ptr<Pass> scenePass_;
    std::unique_ptr<Pass> overlayPass_;
};

} // namespace render
