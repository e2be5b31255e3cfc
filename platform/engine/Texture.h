#pragma once

#include "platform/engine/GpuCache.h"
#include "platform/math/Color32.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class FilterMode : std::uint8_t { Point, Bilinear };
enum class TextureWrapMode : std::uint8_t { Repeat, Clamp };

// Something a material can sample: a picture (Texture2D) or a camera's target (RenderTexture).
// Textures are shared assets, held through std::shared_ptr.
class Texture {
public:
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    virtual ~Texture();

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    int width() const { return width_; }
    int height() const { return height_; }

    // Bumped whenever the renderer must refresh its GPU copy (new pixels, new size).
    std::uint64_t version() const { return version_; }
    std::unique_ptr<GpuCache>& gpuCache() const { return gpu_; }

protected:
    Texture(int width, int height);
    void Touch() { ++version_; }
    int width_;
    int height_;

private:
    std::uint64_t version_ = 1;
    mutable std::unique_ptr<GpuCache> gpu_;
};

// An RGBA8 picture kept on the CPU; Apply() sends the current pixels to the GPU on the next draw.
// Row 0 is the bottom row, as texture coordinates count v from the bottom.
class Texture2D final : public Texture {
public:
    // Sizes below 1 are raised to 1; the pixels start white.
    Texture2D(int width, int height);

    math::Color32 GetPixel(int x, int y) const;   // clamped to the edges
    void SetPixel(int x, int y, math::Color32 c); // outside: ignored
    // Throws std::invalid_argument when the count is not width × height.
    void SetPixels32(const std::vector<math::Color32>& pixels);
    const std::vector<math::Color32>& pixels() const { return pixels_; }
    void Apply() { Touch(); }

    // One shared 1 × 1 white texture: what a material without a texture samples.
    static const std::shared_ptr<Texture2D>& whiteTexture();

private:
    std::vector<math::Color32> pixels_;
};

} // namespace engine
