#pragma once

namespace Game::Sound {

// Registers the sound records with the asset type registry ("SoundSetting") and the audio asset
// loaders; called once at start-up.
void RegisterAssetTypes();

} // namespace Game::Sound
