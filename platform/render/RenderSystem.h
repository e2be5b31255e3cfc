#pragma once

#include "platform/render/GraphicsBackend.h"
#include "platform/render/RenderStats.h"

#include <cstdint>
#include <memory>

namespace render {

// Draws the frame: every enabled base camera in ascending depth (cameras rendering into a texture
// before screen cameras of the same depth), each followed by its overlay stack. For each camera:
// clear and sky, the renderer features' passes at their events, the opaque draws sorted by
// queue, shader and material (so one material's draws run back to back), then the transparent
// ones back to front. The main light's shadow map is drawn once a frame, before the cameras, for
// the first perspective base camera.
//
// Runs only in the frame loop's Render phase (Install adds the hook); Render() may also be called
// directly by tests between frames. Steady-state frames allocate nothing.
class RenderSystem {
public:
    explicit RenderSystem(GraphicsBackend& backend);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Adds the Render-phase hook; the destructor removes it. One installed system at a time.
    void Install();
    void Render();

    const RenderStats& stats() const;
    GraphicsBackend& backend() const;

    // The installed system, or null.
    static RenderSystem* current();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace render
