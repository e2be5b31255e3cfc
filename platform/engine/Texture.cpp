/*
 * Keeps the CPU side of textures: the pixels of a picture, and the size, created flag and
 * requested clears of a render target. Pixel writes change memory alone until Apply raises the
 * version, so many edits can share one refresh. Render targets raise the version themselves when
 * resized or released, and queue themselves in one shared list when a clear is requested. A target
 * that has been created must go through Release before SetSize accepts a new size.
 */
#include "platform/engine/Texture.h"
#include "platform/engine/RenderTexture.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Texture::Texture(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {}
Texture::~Texture() = default;

Texture2D::Texture2D(int width, int height)
    : Texture(width, height), pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                                      math::Color32{255, 255, 255, 255}) {}

math::Color32 Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, math::Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = c;
}

// The count is checked before the copy, so a rejected call leaves the old pixels as they were. An
// accepted one still needs Apply.
void Texture2D::SetPixels32(const std::vector<math::Color32>& pixels) {
    if (pixels.size() != pixels_.size())
        throw std::invalid_argument("Texture2D " + name + ": " + std::to_string(pixels.size()) +
                                    " pixels for a " + std::to_string(width_) + " x " +
                                    std::to_string(height_) + " texture");
    pixels_ = pixels;
}

const std::shared_ptr<Texture2D>& Texture2D::whiteTexture() {
    // Built on the first call; the static holds its own reference, so the texture stays alive when
    // other holders let go.
    static const std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>(1, 1);
        t->name = "White";
        return t;
    }();
    return white;
}

namespace {
// Rounds up to 0, 16, 24 or 32 bits: 1 gives 16, 17 gives 24, and 25 or more gives 32.
int RoundDepth(int bits) {
    if (bits <= 0) return 0;
    if (bits <= 16) return 16;
    if (bits <= 24) return 24;
    return 32;
}
} // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : Texture(width, height), depth_(RoundDepth(depth)), format_(format) {
    wrapMode = TextureWrapMode::Clamp;
}

void RenderTexture::SetSize(int width, int height) {
    if (created_)
        throw std::logic_error("RenderTexture " + name +
                               ": cannot resize a created target; Release it first");
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    Touch();
}

bool RenderTexture::Create() {
    created_ = true;
    return true;
}

void RenderTexture::Release() {
    created_ = false;
    gpuCache().reset();
    Touch();
}

// The list holds raw pointers, so a target that dies with a clear pending would leave a dangling
// entry behind.
RenderTexture::~RenderTexture() { std::erase(PendingClears(), this); }

std::vector<RenderTexture*>& RenderTexture::PendingClears() {
    // Never destroyed: targets released by static destructors at exit still find it.
    static auto* pending = new std::vector<RenderTexture*>();
    return *pending;
}

void RenderTexture::RequestClear(const math::Color& color) {
    // A target that already has a colour pending is in the list, so red then blue leaves one entry
    // and the colour blue.
    if (!pendingClear_) PendingClears().push_back(this);
    pendingClear_ = color;
}

} // namespace engine
