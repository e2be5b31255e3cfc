#pragma once

#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
class RenderTexture;
} // namespace engine

namespace render {

class RenderContext;

// Where in a camera's render a pass runs.
enum class RenderPassEvent : int {
    BeforeRendering = 0,
    BeforeRenderingOpaques = 250, // after the clear and the sky
    AfterRenderingOpaques = 300,
    BeforeRenderingTransparents = 450,
    AfterRenderingTransparents = 500,
    AfterRendering = 1000, // after this camera's overlay stack
};

// A colour target a pass can name: the camera's own (the window's intermediate target, or its
// RenderTexture), or a given RenderTexture.
struct RenderTargetIdentifier {
    enum class Kind : std::uint8_t { CameraTarget, Texture };
    Kind kind = Kind::CameraTarget;
    engine::RenderTexture* texture = nullptr;

    static RenderTargetIdentifier CameraTarget() { return {}; }
    static RenderTargetIdentifier Of(engine::RenderTexture* t) { return {Kind::Texture, t}; }
};

// What the renderer knows about the camera it is drawing.
struct CameraRenderData {
    const engine::Camera* camera = nullptr;
    // The base camera whose target this render goes into (the camera itself unless an overlay).
    const engine::Camera* baseCamera = nullptr;
    bool isOverlay = false;
    RenderTargetIdentifier colorTarget;
    int targetWidth = 0; // pixels of the colour target
    int targetHeight = 0;
    math::Rect viewport; // target pixels, origin bottom-left
    math::Matrix4x4 view;
    math::Matrix4x4 projection;
};

// One step of a camera's render, scheduled by a renderer feature. Execute runs inside the
// renderer's frame with the camera's target bound and its viewport set.
class ScriptableRenderPass {
public:
    explicit ScriptableRenderPass(std::string_view name) : name_(name) {}
    virtual ~ScriptableRenderPass() = default;

    RenderPassEvent renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
    const std::string& name() const { return name_; }

    virtual void Execute(RenderContext& context, const CameraRenderData& camera) = 0;

private:
    std::string name_;
};

// Collects the passes of one camera render; features add theirs in AddRenderPasses.
class RenderPassQueue {
public:
    void EnqueuePass(ScriptableRenderPass* pass) { passes_.push_back(pass); }
    const std::vector<ScriptableRenderPass*>& passes() const { return passes_; }
    void Clear() { passes_.clear(); }

private:
    std::vector<ScriptableRenderPass*> passes_;
};

// A plug-in of the renderer: makes its passes once (Create) and, for every camera render, decides
// which of them run (AddRenderPasses). Inactive features are skipped.
class ScriptableRendererFeature {
public:
    explicit ScriptableRendererFeature(std::string_view name) : name(name) {}
    virtual ~ScriptableRendererFeature() = default;

    std::string name;
    bool isActive = true;

    virtual void Create() = 0;
    virtual void AddRenderPasses(RenderPassQueue& queue, const CameraRenderData& camera) = 0;
};

} // namespace render
