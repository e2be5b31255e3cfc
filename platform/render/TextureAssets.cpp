/*
 * Connects image decoding to the asset database through one loader function shared by both
 * extensions.
 */
#include "platform/render/TextureAssets.h"

#include "platform/asset/AssetDatabase.h"
#include "platform/asset/AssetError.h"
#include "platform/engine/Texture.h"
#include "platform/render/ImageFile.h"

#include <stdexcept>

namespace render {

void RegisterTextureLoaders() {
    auto load = [](const asset::LoadContext& c) -> std::shared_ptr<engine::Texture2D> {
        try {
            return LoadTextureFromMemory(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                         c.bytes.size(), std::string(c.path));
        } catch (const std::runtime_error& e) {
            // Rethrowing adds the load's location to the decoder's message; exceptions not derived
            // from std::runtime_error pass through unchanged.
            throw asset::AssetError(c.Where(), e.what());
        }
    };
    for (const char* ext : {".png", ".jpg"})
        asset::AssetDatabase::RegisterLoader<engine::Texture2D>(ext, load);
}

} // namespace render
