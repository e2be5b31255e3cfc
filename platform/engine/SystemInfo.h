#pragma once

namespace engine {

// What the device can do, as far as the game asks. The renderer fills it in when it creates its
// context; until then (and headless) the answers are the cautious ones.
class SystemInfo {
public:
    // False until the renderer reports a context with compute shaders (GLES 3.0 has none).
    static bool supportsComputeShaders() { return computeShaders; }
    static void SetSupportsComputeShaders(bool supported) { computeShaders = supported; }

private:
    static inline bool computeShaders = false;
};

} // namespace engine
