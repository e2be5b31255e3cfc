#pragma once

#include "game/core/System.h"

namespace Game::Race {

// The race screen's restart button. During the acceleration stage it ends the stage and reloads
// the level; while the car coasts it brakes the car (CarSkipRaceHandler), and the race is evaluated
// as usual. Does all of it in OnEnable and leaves the registry there.
class RaceSkipHandleSystem final : public System<RaceSkipHandleSystem> {
public:
    void OnEnable() override;

private:
    friend class Game::SystemBase;
    RaceSkipHandleSystem() = default;
};

} // namespace Game::Race
