/*
 * Draws ImGui's finished draw data into a GL framebuffer with one small shader program and one
 * streamed vertex and index buffer. The constructor builds the program and the vertex layout;
 * Render then uploads the font atlas if it is marked stale, sets its own GL state, and copies and
 * draws each command list in turn. The texture id stored in ImGui's font atlas at upload comes
 * back through the draw commands, which ties the two halves together. A GL ES 3 context must be
 * current for construction, Render and destruction, and an ImGui context whenever the font is
 * uploaded.
 */
#include "platform/render/ImGuiRenderer.h"

#include "platform/render/detail/GlProgram.h"

#include <GLES3/gl3.h>
#include <imgui.h>

#include <cstdint>

namespace render {
namespace {

const char* const kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";

const char* const kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

} // namespace

struct ImGuiRenderer::Impl {
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0, font = 0;
    GLint projection = -1, texture = -1;
    // Starts true so that the first Render uploads the atlas; after that only
    // InvalidateFontTexture sets it again.
    bool fontDirty = true;

    void UploadFont() {
        ImGuiIO& io = ImGui::GetIO();
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        // The texture name is created once and reused, so a later upload replaces the image under
        // the same id.
        if (!font) glGenTextures(1, &font);
        glBindTexture(GL_TEXTURE_2D, font);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(font)));
        fontDirty = false;
    }
};

ImGuiRenderer::ImGuiRenderer() : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.program = detail::BuildProgram(kVertex, kFragment, "debug console");
    s.projection = glGetUniformLocation(s.program, "uProjection");
    s.texture = glGetUniformLocation(s.program, "uTexture");

    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glGenBuffers(1, &s.ibo);
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    // The vertex array records this index buffer binding, and each attribute pointer below records
    // the vertex buffer bound at that moment, so both binds must come after glBindVertexArray.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(
        0, 2, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offsetof(ImDrawVert, pos))));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(
        1, 2, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offsetof(ImDrawVert, uv))));
    glEnableVertexAttribArray(2);
    // Normalised: colour bytes 0..255 reach the shader as 0..1.
    glVertexAttribPointer(
        2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offsetof(ImDrawVert, col))));
    glBindVertexArray(0);
}

ImGuiRenderer::~ImGuiRenderer() {
    Impl& s = *impl_;
    if (s.font) glDeleteTextures(1, &s.font);
    glDeleteBuffers(1, &s.vbo);
    glDeleteBuffers(1, &s.ibo);
    glDeleteVertexArrays(1, &s.vao);
    glDeleteProgram(s.program);
}

// Only marks the atlas stale; the GL work waits for the next Render, so no context is needed here.
void ImGuiRenderer::InvalidateFontTexture() { impl_->fontDirty = true; }

void ImGuiRenderer::Render(const ImDrawData& data, unsigned framebuffer, int width, int height) {
    Impl& s = *impl_;
    // Comes before the early return, so the atlas gets its texture id even in a frame that draws
    // nothing.
    if (s.fontDirty) s.UploadFont();
    if (width <= 0 || height <= 0 || data.CmdListsCount == 0) return;

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that coverage accumulates: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
    // 0.5 = 0.75, where GL_SRC_ALPHA would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(s.program);
    glUniform1i(s.texture, 0);
    glActiveTexture(GL_TEXTURE0);

    // ImGui's coordinates: pixels from the top-left of the display; GL's clip space has y up.
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Column-major. For a 1280x720 display at origin 0, x 0..1280 maps to -1..1 and y 0..720 to
    // 1..-1, which puts the top row at the top.
    const float ortho[16] = {
        2.0f / (r - l),    0, 0,   0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1.0f, 0, (r + l) / (l - r),
        (t + b) / (b - t), 0, 1.0f};
    glUniformMatrix4fv(s.projection, 1, GL_FALSE, ortho);
    // Framebuffer pixels per ImGui unit, which differ from 1 when the framebuffer is larger or
    // smaller than the display size.
    const float sx = static_cast<float>(width) / data.DisplaySize.x;
    const float sy = static_cast<float>(height) / data.DisplaySize.y;

    glBindVertexArray(s.vao);
    // The vertex array does not hold the GL_ARRAY_BUFFER binding, so glBufferData needs it bound
    // again here.
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx), list->IdxBuffer.Data,
                     GL_STREAM_DRAW);
        for (int c = 0; c < list->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            if (cmd.UserCallback) {
                // The reset value is a marker, not a function, and must not be called.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
                continue;
            }
            const float x0 = (cmd.ClipRect.x - l) * sx, y0 = (cmd.ClipRect.y - t) * sy;
            const float x1 = (cmd.ClipRect.z - l) * sx, y1 = (cmd.ClipRect.w - t) * sy;
            if (x1 <= x0 || y1 <= y0) continue;
            // GL measures the scissor box from the bottom-left, so its lower edge is height - y1.
            // At scale 2 and height 1440, a clip of (100, 50)-(300, 150) becomes x 200, y 1440 -
            // 300 = 1140, size 400x200.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(height) - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D,
                          static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID())));
            // The index type follows how ImDrawIdx was configured, and the last argument is a byte
            // offset into the bound index buffer.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(
                               static_cast<std::uintptr_t>(cmd.IdxOffset * sizeof(ImDrawIdx))));
        }
    }
    // Unbound so that later index buffer binds elsewhere cannot change this vertex array.
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glUseProgram(0);
}

} // namespace render
