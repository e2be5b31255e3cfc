/*
 * Moves RGBA8 images between encoded form and textures through stb. The writer walks its pixels
 * backwards from the last row, while both loaders have stb flip as it decodes and then share one
 * helper that copies stb's buffer into an applied texture. stb's flip switches are global, so each
 * function sets the one it depends on before its call.
 */
#include "platform/render/ImageFile.h"

#include "platform/engine/Texture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <climits>
#include <cstring>
#include <stdexcept>

namespace render {

void WritePng(const std::string& path, const std::vector<math::Color32>& pixels, int width, int height) {
    // Both sides are widened before multiplying, so a large image does not overflow int. The check
    // also keeps the last-row pointer below inside the vector.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw std::runtime_error(path + ": " + std::to_string(pixels.size()) + " pixels for a " +
                                 std::to_string(width) + " x " + std::to_string(height) + " image");
    // PNG rows run top to bottom; GL's run bottom to top: write with a negative stride.
    const auto* last =
        reinterpret_cast<const unsigned char*>(pixels.data() + static_cast<std::size_t>(height - 1) * width);
    // A flip left on here would cancel the negative stride and store the picture upside down.
    stbi_flip_vertically_on_write(0);
    if (!stbi_write_png(path.c_str(), width, height, 4, last, -width * 4))
        throw std::runtime_error(path + ": cannot write the PNG file");
}

namespace {
// The texture of stb's RGBA8 pixels (bottom row first), which it takes ownership of and frees; a
// null result is stb's failure, reported under `name`.
std::shared_ptr<engine::Texture2D> TextureFromStb(unsigned char* pixels, int w, int h,
                                                  const std::string& name) {
    if (!pixels) throw std::runtime_error(name + ": not a readable image (" + stbi_failure_reason() + ")");
    auto texture = std::make_shared<engine::Texture2D>(w, h);
    texture->name = name;
    std::vector<math::Color32> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Relies on Color32 being four bytes laid out as stb's R, G, B, A.
    std::memcpy(out.data(), pixels, out.size() * 4);
    stbi_image_free(pixels);
    texture->SetPixels32(out);
    texture->Apply();
    return texture;
}
} // namespace

std::shared_ptr<engine::Texture2D> LoadTextureFromMemory(const unsigned char* data, std::size_t size,
                                                         const std::string& name) {
    // stb takes the length as an int, so a larger size would change value in the cast.
    if (size > static_cast<std::size_t>(INT_MAX)) throw std::runtime_error(name + ": image too large");
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1);
    // The final 4 makes stb expand each picture to RGBA; `channels` only receives the file's own
    // count.
    unsigned char* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    // Switched back before the result is checked, because the helper throws on a null one.
    stbi_set_flip_vertically_on_load(0);
    return TextureFromStb(pixels, w, h, name);
}

std::shared_ptr<engine::Texture2D> LoadTexture(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1);
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    stbi_set_flip_vertically_on_load(0);
    return TextureFromStb(pixels, w, h, path);
}

} // namespace render
