/*
 * Queues a blit of the main camera's off-screen picture into the UI camera's colour target.
 * AddRenderPasses sets the destination before it enqueues the pass, and Execute asks for the
 * picture only when the pass runs.
 */
#include "game/quality/UICameraRenderFeature.h"

#include "game/quality/QualityCameras.h"
#include "platform/engine/RenderTexture.h"
#include "platform/render/RenderContext.h"

namespace Game::Quality {

UICameraRenderFeature::CustomRenderPass::CustomRenderPass() : render::ScriptableRenderPass(PassName) {
    // Before the forms (and anything else of the UI camera) are drawn.
    renderPassEvent = render::RenderPassEvent::BeforeRenderingOpaques;
}

void UICameraRenderFeature::CustomRenderPass::Execute(render::RenderContext& context,
                                                      const render::CameraRenderData&) {
    IGameMainCamera* main = QualityCameras::mainCamera;
    engine::RenderTexture* picture = main ? main->TargetRenderTexture() : nullptr;
    if (!picture) return;
    render::ProfilingScope scope(&sampler_);
    // The command buffer is a reused member; without clearing, earlier blits would pile up in it.
    commands_.Clear();
    commands_.Blit(picture, destination_);
    context.ExecuteCommandBuffer(commands_);
}

void UICameraRenderFeature::Create() { pass_ = std::make_unique<CustomRenderPass>(); }

void UICameraRenderFeature::AddRenderPasses(render::RenderPassQueue& queue,
                                            const render::CameraRenderData& camera) {
    // The null test matters because uiCamera can be null too, and two nulls would compare equal.
    if (!pass_ || !camera.camera || camera.camera != QualityCameras::uiCamera) return;
    pass_->Setup(camera.colorTarget);
    queue.EnqueuePass(pass_.get());
}

} // namespace Game::Quality
