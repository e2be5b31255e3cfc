#include "game/sound/SoundAssetTypes.h"

#include "game/sound/SoundSetting.h"
#include "platform/asset/TypeRegistry.h"
#include "platform/audio/AudioClipLoader.h"

namespace Game::Sound {

void RegisterAssetTypes() {
    audio::RegisterAssetLoaders();
    asset::TypeRegistry::RegisterRecord<SoundSetting>("SoundSetting");
}

} // namespace Game::Sound
