/*
 * Each call appends one Command tagged with its kind and touches no GPU state; the source texture
 * is held by raw pointer, so it must outlive the list's execution.
 */
#include "platform/render/CommandBuffer.h"

namespace render {

void CommandBuffer::Blit(const engine::Texture* source, RenderTargetIdentifier destination) {
    Command c;
    c.kind = Command::Kind::Blit;
    c.source = source;
    c.destination = destination;
    commands_.push_back(c);
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, const math::Color& color) {
    Command c;
    c.kind = Command::Kind::ClearRenderTarget;
    c.clearDepth = clearDepth;
    c.clearColor = clearColor;
    c.color = color;
    commands_.push_back(c);
}

} // namespace render
