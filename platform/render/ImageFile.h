#pragma once

#include "platform/math/Color32.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}

namespace render {

// Writes `width` × `height` pixels, bottom row first (as GL reads them), to a PNG file. Throws
// std::runtime_error naming the file when it cannot be written.
void WritePng(const std::string& path, const std::vector<math::Color32>& pixels, int width, int height);

// Reads a PNG or JPEG into a texture (bottom row first). Throws std::runtime_error naming the
// file and what is wrong.
std::shared_ptr<engine::Texture2D> LoadTexture(const std::string& path);
// The same from bytes in memory; `name` is used in messages and as the texture's name.
std::shared_ptr<engine::Texture2D> LoadTextureFromMemory(const unsigned char* data, std::size_t size,
                                                         const std::string& name);

} // namespace render
