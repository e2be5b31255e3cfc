/*
 * Hands a sound's fields to a visitor, pairing each member with its stored name; changing a name
 * loses the match with existing assets.
 */
#include "game/sound/SoundProperty.h"

#include "platform/engine/FieldVisitor.h"

namespace Game::Sound {

void SoundProperty::Visit(engine::FieldVisitor& visitor) {
    visitor.Field("index", index);
    visitor.Field("clip", clip);
    visitor.Field("volume", volume);
    visitor.Field("fadeInTime", fadeInTime);
    visitor.Field("fadeOutTime", fadeOutTime);
    visitor.Field("canDuplicate", canDuplicate);
    visitor.Field("isLoop", isLoop);
}

} // namespace Game::Sound
