#pragma once

#include "platform/engine/Texture.h"
#include "platform/math/Color.h"
#include "platform/render/RenderPass.h"

#include <string>
#include <string_view>
#include <vector>

namespace render {

// A recorded list of GPU operations, run by RenderContext::ExecuteCommandBuffer. Recording
// allocates only until the buffer's storage has grown to its steady size; Clear() keeps it.
class CommandBuffer {
public:
    explicit CommandBuffer(std::string_view name = {}) : name(name) {}

    std::string name;

    // Copies `source` over the whole of `destination` (scaled, bilinear).
    void Blit(const engine::Texture* source, RenderTargetIdentifier destination);
    // Clears the currently bound target (colour and/or depth) inside the camera's viewport.
    void ClearRenderTarget(bool clearDepth, bool clearColor, const math::Color& color);
    void Clear() { commands_.clear(); }

    struct Command {
        enum class Kind : std::uint8_t { Blit, ClearRenderTarget };
        Kind kind = Kind::Blit;
        const engine::Texture* source = nullptr;
        RenderTargetIdentifier destination;
        bool clearDepth = false;
        bool clearColor = false;
        math::Color color;
    };
    const std::vector<Command>& commands() const { return commands_; }

private:
    std::vector<Command> commands_;
};

} // namespace render
