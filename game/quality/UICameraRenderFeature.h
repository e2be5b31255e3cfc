#pragma once

#include "platform/render/CommandBuffer.h"
#include "platform/render/Profiling.h"
#include "platform/render/RenderPass.h"

namespace Game::Quality {

// Copies the main camera's off-screen picture to the screen before the UI camera draws the forms,
// so the 3D scene can be drawn at fewer pixels while the forms stay sharp. It acts only in the UI
// camera's render, and only while the main camera has an off-screen target (in native mode the UI
// camera is stacked on the main camera instead and there is nothing to copy).
class UICameraRenderFeature final : public render::ScriptableRendererFeature {
public:
    class CustomRenderPass final : public render::ScriptableRenderPass {
    public:
        static constexpr const char* PassName = "MainGameCameraBlit";

        CustomRenderPass();
        // The colour target of the camera render this pass was queued for.
        void Setup(const render::RenderTargetIdentifier& destination) { destination_ = destination; }
        void Execute(render::RenderContext& context, const render::CameraRenderData& camera) override;

        const render::ProfilingSampler& sampler() const { return sampler_; }

    private:
        render::ProfilingSampler sampler_{PassName};
        render::CommandBuffer commands_{PassName};
        render::RenderTargetIdentifier destination_;
    };

    UICameraRenderFeature() : render::ScriptableRendererFeature("UICameraRenderFeature") {}

    void Create() override;
    void AddRenderPasses(render::RenderPassQueue& queue, const render::CameraRenderData& camera) override;

    CustomRenderPass* pass() const { return pass_.get(); }

private:
    std::unique_ptr<CustomRenderPass> pass_;
};

} // namespace Game::Quality
