/*
 * Connects sound files to the asset database and makes engine::AudioSource available by name to
 * scenes and templates. LoadAsset hands the file's bytes to LoadClip and turns an AudioLoadError
 * into the database's own AssetError.
 */
#include "platform/audio/AudioAssets.h"

#include "platform/asset/AssetDatabase.h"
#include "platform/asset/TypeRegistry.h"
#include "platform/audio/AudioClipLoader.h"
#include "platform/engine/AudioSource.h"

#include <cstdint>
#include <span>
#include <string>

namespace audio {
namespace {

std::shared_ptr<const engine::AudioClip> LoadAsset(const asset::LoadContext& c) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(c.bytes.data()),
                                              c.bytes.size());
    try {
        return LoadClip(bytes, c.path);
    } catch (const AudioLoadError& e) {
        // The decoder's message starts with the name it was given; the asset error adds the file.
        std::string problem = e.what();
        const std::string prefix = std::string(c.path) + ": ";
        // Searching from position 0 matches at the front only, so "a.wav: " is cut from "a.wav:
        // WAV data chunk missing" and a message without it stays whole.
        if (problem.rfind(prefix, 0) == 0) problem.erase(0, prefix.size());
        throw asset::AssetError(c.Where(), problem);
    }
}

} // namespace

void RegisterAssetLoaders() {
    for (const char* suffix : {".wav", ".ogg"})
        asset::AssetDatabase::RegisterLoader<const engine::AudioClip>(suffix, &LoadAsset);
    asset::TypeRegistry::RegisterComponent<engine::AudioSource>("AudioSource");
}

} // namespace audio
