#pragma once

#include "game/entity/GameEventBase.h"

namespace Game::GameEvent {

// A button with a click sound was clicked; `soundId` is the sound set's number of the sound it asks
// for (0: the default tap). Published by the button's ClickAudioPlayer.
class OnUIClickSoundEventArgs final : public GameEventBase<OnUIClickSoundEventArgs> {
public:
    int soundId = 0;

    static OnUIClickSoundEventArgs* Create(int soundId) {
        OnUIClickSoundEventArgs* e = Acquire();
        e->soundId = soundId;
        return e;
    }
    void Clear() override {}
};

} // namespace Game::GameEvent
