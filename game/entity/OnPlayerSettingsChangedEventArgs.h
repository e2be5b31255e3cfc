#pragma once

#include "game/entity/GameEventBase.h"

namespace Game::GameEvent {

// The player changed a setting on the settings panel (the new values are in the settings store).
class OnPlayerSettingsChangedEventArgs final : public GameEventBase<OnPlayerSettingsChangedEventArgs> {
public:
    static OnPlayerSettingsChangedEventArgs* Create() { return Acquire(); }
    void Clear() override {}
};

} // namespace Game::GameEvent
