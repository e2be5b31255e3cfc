#pragma once

#include "platform/engine/Texture.h"
#include "platform/math/Color.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

enum class RenderTextureFormat : std::uint8_t {
    Default,    // 8 bits a channel RGBA
    DefaultHDR, // 16-bit float RGBA (HDR colour; tone-mapped when shown)
};

// An off-screen colour target (with an optional depth buffer) that cameras render into and
// materials sample. The renderer allocates the GPU storage on the first use after Create() (or
// on the first render into it) and frees it on Release() or destruction.
class RenderTexture final : public Texture {
public:
    // `depth` in bits: 0 (none), 16, 24 or 32 (other values are rounded up to the next of these).
    // Sizes below 1 are raised to 1.
    RenderTexture(int width, int height, int depth = 24,
                  RenderTextureFormat format = RenderTextureFormat::Default);

    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }

    // Only while not created: throws std::logic_error on a created target.
    void SetSize(int width, int height);

    bool Create();
    bool IsCreated() const { return created_; }
    // Frees the GPU storage; the next render into it creates it again.
    void Release();

    // Clears the colour (and depth) before anything else the renderer does with this target in the
    // next Render phase; a later request replaces an earlier one.
    void RequestClear(const math::Color& color);
    const std::optional<math::Color>& pendingClear() const { return pendingClear_; }
    // Targets with a request, in request order (the renderer empties it each frame).
    static std::vector<RenderTexture*>& PendingClears();
    ~RenderTexture() override;
    // Renderer side: the request has been carried out.
    void ClearPendingClear() { pendingClear_.reset(); }
    // Renderer side: the storage now exists.
    void MarkCreated() { created_ = true; }

private:
    int depth_;
    RenderTextureFormat format_;
    bool created_ = false;
    std::optional<math::Color> pendingClear_;
};

} // namespace engine
