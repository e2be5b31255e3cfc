/*
 * Hands the asset's single tunable speed threshold to the field visitor under its stored name.
 */
#include "game/sound/SoundSetting.h"

#include "platform/engine/FieldVisitor.h"

namespace Game::Sound {

void SoundSetting::Visit(engine::FieldVisitor& visitor) {
    visitor.Field("groundedAudioRequiresMinGroundedSpeed", groundedAudioRequiresMinGroundedSpeed);
}

} // namespace Game::Sound
