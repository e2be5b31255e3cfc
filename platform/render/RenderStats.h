#pragma once

namespace render {

// What the last frame cost the GPU side, counted by the renderer whatever its backend.
struct RenderStats {
    int drawCalls = 0;         // every indexed draw, shadow pass included
    int shadowCasterDraws = 0; // of which in the shadow pass
    int setPassCalls = 0;      // material changes between consecutive draws
    int triangles = 0;
    int cameras = 0;        // camera renders (overlays included)
    int dynamicBatches = 0; // geometry submitted through DynamicGeometrySink
    int blits = 0;
    int colorTargetWidth = 0; // the screen cameras' colour target (render scale applied)
    int colorTargetHeight = 0;
    bool hdr = false;     // that target is a float one
    bool shadows = false; // a shadow map was drawn
};

} // namespace render
