/*
 * Draws UI canvases through two passes of one class, told apart by a flag: one works among the
 * scene's objects, the other after rendering. For each camera the feature queues the passes that
 * apply; when run, a pass updates the canvases, picks those meant for the camera, batches each and
 * submits the batches to the context's geometry sink. The queue receives raw pointers, so the
 * feature must outlive their use. Both passes and all cameras share one set of counters.
 */
#include "platform/render/UIRenderFeature.h"

#include "platform/engine/Camera.h"
#include "platform/engine/DynamicGeometry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderPipelineAsset.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasBatcher.h"

#include <vector>

namespace render {

namespace {
int gDrawCalls = 0;
int gCanvases = 0;
long gCountedFrame = -1;

// Called at the start of each Execute, but clears the counters just once per frame number;
// otherwise a later pass or camera would wipe what earlier ones had counted.
void CountFrame() {
    const long frame = static_cast<long>(engine::Time::frameCount());
    if (frame != gCountedFrame) {
        gCountedFrame = frame;
        gDrawCalls = 0;
        gCanvases = 0;
    }
}

// The base camera whose finished picture the overlay canvases are drawn over: the highest one
// drawing to the screen (the last in the list among equal depths, as the renderer orders them).
const engine::Camera* OverlayHost() {
    const engine::Camera* host = nullptr;
    for (const engine::Camera* c : engine::Camera::allCameras()) {
        if (c->renderType != engine::CameraRenderType::Base || c->targetTexture) continue;
        // The >= lets a later camera win a tie: depths 0, 5, 5 give the third. With no base camera
        // drawing to the screen the result stays null.
        if (!host || c->depth >= host->depth) host = c;
    }
    return host;
}
} // namespace

class UIRenderFeature::Pass final : public ScriptableRenderPass {
public:
    Pass(const char* name, bool overlay) : ScriptableRenderPass(name), overlay_(overlay) {
        // Canvases in the scene go in after the opaque objects, depth-tested against them, and
        // before the transparent ones, which draw over them.
        renderPassEvent =
            overlay ? RenderPassEvent::AfterRendering : RenderPassEvent::BeforeRenderingTransparents;
        pixels_.reserve(1024);
    }

    // The overlay pass accepts a single camera, or its canvases would be drawn again for each one.
    // The scene pass accepts all and leaves the choice to Draws, canvas by canvas.
    bool WantsCamera(const CameraRenderData& camera) const {
        if (overlay_) return !camera.isOverlay && camera.camera == OverlayHost();
        return true;
    }

    void Execute(RenderContext& context, const CameraRenderData& camera) override {
        CountFrame();
        ui::Canvas::ForceUpdateCanvases();
        engine::DynamicGeometrySink& sink = context.geometry();
        for (const ui::Canvas* unit : ui::Canvas::sortedUnits()) {
            if (!Draws(*unit, camera)) continue;
            // The batcher is refilled for each canvas, so this one's batches must be submitted
            // before the loop moves on.
            batcher_.Build(*unit);
            if (batcher_.batches().empty()) continue;
            ++gCanvases;
            const bool screen = batcher_.screenSpace();
            engine::DynamicDrawOptions options;
            options.space = screen ? engine::GeometrySpace::Screen : engine::GeometrySpace::World;
            options.sortingOrder = unit->sortingOrder();
            const engine::DynamicVertex* vertices = batcher_.vertices().data();
            // ToViewport keeps the vertex order and count, so the batches' firstVertex offsets fit
            // either array.
            if (screen) vertices = ToViewport(camera);
            for (const ui::UIDrawBatch& b : batcher_.batches()) {
                sink.Draw(*b.material, vertices + b.firstVertex, b.vertexCount,
                          batcher_.indices().data() + b.firstIndex, b.indexCount, options);
                ++gDrawCalls;
            }
        }
    }

private:
    // The render mode is read from the root canvas, so nested canvases follow it, while the layer
    // comes from the unit's own object.
    bool Draws(const ui::Canvas& unit, const CameraRenderData& camera) const {
        const ui::Canvas* root = unit.rootCanvas();
        if (overlay_) return root->drawsInScreenPixels();
        if (root->drawsInScreenPixels()) return false;
        if (root->renderMode() == ui::RenderMode::ScreenSpaceCamera)
            return root->worldCamera() == camera.camera;
        const int layer = unit.gameObject()->layer();
        // Bit number `layer` of the mask decides: mask 32 shifted by layer 5 leaves 1, so it
        // draws; by layer 4 it leaves 2, whose lowest bit is 0.
        return (camera.camera->cullingMask >> layer) & 1u;
    }

    // Overlay vertices are screen pixels; the camera's target may be scaled against the window
    // (render scale) and its viewport may not start at the corner.
    const engine::DynamicVertex* ToViewport(const CameraRenderData& camera) {
        const auto& source = batcher_.vertices();
        pixels_.resize(source.size());
        const float sx = static_cast<float>(camera.targetWidth) / static_cast<float>(engine::Screen::width());
        const float sy =
            static_cast<float>(camera.targetHeight) / static_cast<float>(engine::Screen::height());
        for (std::size_t i = 0; i < source.size(); ++i) {
            engine::DynamicVertex v = source[i];
            // Scaling comes before the offset because the viewport is in target pixels. For a
            // 1920-wide screen, a 960-wide target and viewport x 100, a vertex at 400 goes to 200,
            // then 100.
            v.position.x = v.position.x * sx - camera.viewport.x;
            v.position.y = v.position.y * sy - camera.viewport.y;
            pixels_[i] = v;
        }
        return pixels_.data();
    }

    bool overlay_;
    ui::CanvasBatcher batcher_;
    std::vector<engine::DynamicVertex> pixels_;
};

UIRenderFeature::UIRenderFeature() : ScriptableRendererFeature("UI") {}
// Defined here, where Pass is a complete type, because the unique_ptr members need that to delete
// it.
UIRenderFeature::~UIRenderFeature() = default;

// Calling this again destroys the earlier passes, so no queue may still hold their pointers.
void UIRenderFeature::Create() {
    scenePass_ = std::make_unique<Pass>("UI Canvases", false);
    overlayPass_ = std::make_unique<Pass>("UI Overlay", true);
}

void UIRenderFeature::AddRenderPasses(RenderPassQueue& queue, const CameraRenderData& camera) {
    // Testing one pointer is enough, since Create sets both.
    if (!scenePass_) Create();
    queue.EnqueuePass(scenePass_.get());
    if (overlayPass_->WantsCamera(camera)) queue.EnqueuePass(overlayPass_.get());
}

int UIRenderFeature::drawCalls() { return gDrawCalls; }
int UIRenderFeature::canvasesDrawn() { return gCanvases; }
void UIRenderFeature::ResetCounters() {
    gDrawCalls = 0;
    gCanvases = 0;
}

UIRenderFeature& UIRenderFeature::AddTo(RenderPipelineAsset& asset) {
    for (const auto& f : asset.rendererFeatures()) {
        if (auto* ui = dynamic_cast<UIRenderFeature*>(f.get())) return *ui;
    }
    auto feature = std::make_unique<UIRenderFeature>();
    // Taken before the move, which empties `feature`; the object itself stays at the same address.
    UIRenderFeature& ref = *feature;
    asset.AddRendererFeature(std::move(feature));
    return ref;
}

} // namespace render
