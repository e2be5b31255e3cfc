#pragma once

#include "platform/engine/DynamicGeometry.h"

namespace render {

class CommandBuffer;
struct CameraRenderData;

// What a pass can do while its camera renders: run command buffers, draw geometry built on the
// spot (UI quads in screen space, debug lines as thin quads), or, for passes inside
// platform/render, issue GL calls of their own after BindCameraTarget().
class RenderContext {
public:
    virtual ~RenderContext() = default;

    virtual void ExecuteCommandBuffer(const CommandBuffer& buffer) = 0;
    // Draws right away (no sorting) with the camera of the pass.
    virtual engine::DynamicGeometrySink& geometry() = 0;
    // Binds the camera's colour target and viewport again (after a blit elsewhere).
    virtual void BindCameraTarget() = 0;
    // True when a real GPU backs this context (false for the null renderer).
    virtual bool hasGpu() const = 0;
};

} // namespace render
