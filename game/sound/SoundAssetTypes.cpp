/*
 * Registers the audio loaders, then ties the setting, the single sound and the sound set to the
 * record names under which the asset type registry knows them.
 */
#include "game/sound/SoundAssetTypes.h"

#include "game/sound/SoundProperty.h"
#include "game/sound/SoundResourceSet.h"
#include "game/sound/SoundSetting.h"
#include "platform/asset/TypeRegistry.h"
#include "platform/audio/AudioClipLoader.h"

namespace Game::Sound {

void RegisterAssetTypes() {
    audio::RegisterAssetLoaders();
    asset::TypeRegistry::RegisterRecord<SoundSetting>("SoundSetting");
    asset::TypeRegistry::RegisterRecord<SoundProperty>("SoundProperty");
    asset::TypeRegistry::RegisterRecord<SoundResourceSet>("SoundResourceSet");
}

} // namespace Game::Sound
