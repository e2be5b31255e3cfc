#pragma once

#include <memory>

struct ImDrawData;

namespace render {

// Draws Dear ImGui's output with OpenGL ES 3.0 over a finished frame (the debug console). Needs a
// current GL context from construction to destruction. The font atlas is uploaded at the first
// draw and again after InvalidateFontTexture() (when the console rebuilt its fonts).
class ImGuiRenderer {
public:
    ImGuiRenderer();
    ~ImGuiRenderer();
    ImGuiRenderer(const ImGuiRenderer&) = delete;
    ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

    // Draws into `framebuffer` of `width` × `height` pixels, alpha-blended, clipped per command.
    void Render(const ImDrawData& data, unsigned framebuffer, int width, int height);
    void InvalidateFontTexture();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace render
