#pragma once

namespace engine {

// The renderer's copy of a mesh or texture on the GPU. Engine data owns it so the GPU memory goes
// when the data goes; the renderer derives from it (buffers, texture names) and the engine never
// looks inside. A renderer checks the owner's version() before use and refreshes stale copies.
class GpuCache {
public:
    virtual ~GpuCache() = default;
};

} // namespace engine
