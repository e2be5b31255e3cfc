#pragma once

#include "platform/engine/AudioClip.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace audio {

// A sound file that cannot be read; the message names the file and what is wrong with it.
class AudioLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes a whole file into a clip named `name` (the asset path, used in messages).
// WAV: PCM 8, 16, 24 or 32 bit or 32-bit float, mono or stereo. OGG: Vorbis, mono or stereo.
engine::AudioClipPtr LoadWav(std::span<const std::uint8_t> bytes, std::string_view name);
engine::AudioClipPtr LoadOgg(std::span<const std::uint8_t> bytes, std::string_view name);
// By the file's contents (RIFF or Ogg signature), whatever its extension.
engine::AudioClipPtr LoadClip(std::span<const std::uint8_t> bytes, std::string_view name);
// Reads the file at `path` (through SDL's file layer) and decodes it.
engine::AudioClipPtr LoadClipFile(const std::string& path);

// Registers ".wav" and ".ogg" with the asset database, so clips load by asset path like any other
// asset (and the asset validator checks every sound file; a broken one is an asset::AssetError
// naming the file and the fault), and "AudioSource" as a component type of scenes and templates.
void RegisterAssetLoaders();

} // namespace audio
