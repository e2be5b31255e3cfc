#pragma once

namespace audio {

// Registers the audio asset kinds once at start-up: ".wav" and ".ogg" files load as
// engine::AudioClip through asset::AssetDatabase (a broken file is an asset::AssetError naming it
// and what is wrong), and "AudioSource" is a component type scenes and templates may use.
void RegisterAssetLoaders();

} // namespace audio
