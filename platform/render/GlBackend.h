#pragma once

#include "platform/render/GraphicsBackend.h"

#include <memory>
#include <string>

namespace render {

// The OpenGL ES 3.0 backend. Needs a current GL context (Window or HeadlessContext) for its whole
// life. With `offscreenScreen` the "screen" is a framebuffer of the engine::Screen size that is
// never shown (headless runs, tests, screenshots); otherwise it is the window's framebuffer 0.
class GlBackend final : public GraphicsBackend {
public:
    explicit GlBackend(bool offscreenScreen);
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    // "llvmpipe (LLVM 15.0.6, 256 bits), OpenGL ES 3.2 Mesa 22.3.6".
    std::string description() const;

    bool hasGpu() const override { return true; }
    bool supportsFloatTargets() const override;
    void BeginFrame(const FrameSetup& frame) override;
    void ClearTexture(engine::RenderTexture& texture, const math::Color& color) override;
    void RenderShadowMap(const ShadowSetup& shadow, std::span<const DrawItem> casters) override;
    void BeginCamera(const CameraSetup& camera) override;
    void DrawItems(const CameraSetup& camera, std::span<const DrawItem> items,
                   const DynamicBuffers& dynamic) override;
    void Blit(const engine::Texture* source, RenderTargetIdentifier destination,
              const CameraSetup& camera) override;
    void ClearCurrent(const CameraSetup& camera, bool depth, bool color, const math::Color& value) override;
    void BindCameraTarget(const CameraSetup& camera) override;
    void EndFrame() override;
    bool ReadScreen(std::vector<math::Color32>& pixels, int& width, int& height) override;
    bool ReadTexture(const engine::RenderTexture& texture, std::vector<math::Color32>& pixels) override;
    // Waits until the GPU has finished the frame (benchmarks time whole frames with it).
    void Finish();
    // The framebuffer that stands for the screen (0, or the offscreen one headless) and its size in
    // the last frame: overlays drawn after EndFrame go there.
    unsigned screenFramebuffer() const;
    int screenWidth() const;
    int screenHeight() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace render
