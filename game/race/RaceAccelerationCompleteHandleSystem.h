#pragma once

#include "game/core/System.h"

namespace Game::Race {

// Registered while the acceleration stage runs (from the first touch): once the player car's Z
// reaches the level's acceleration end it closes the gauge screen, takes the gearbox, pointer
// control and engine off the car, creates the deceleration stage and removes itself. It waits
// quietly while there is no car or no level.
class RaceAccelerationCompleteHandleSystem final : public System<RaceAccelerationCompleteHandleSystem> {
public:
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    friend class Game::SystemBase;
    RaceAccelerationCompleteHandleSystem() = default;
};

} // namespace Game::Race
