#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace Game::Race {

// Brakes a coasting car after the player skipped the rest of the race: every physics step the body's
// Z speed moves toward 0 by at most BrakeStep (X and Y are kept), so the deceleration stage's rest
// check soon starts the evaluation.
class CarSkipRaceHandler final : public Entity::SpecificEntityComponentBase<Car::CarEntity> {
public:
    // Z speed taken off per physics step, m/s (a fixed step size, whatever the step's length).
    static constexpr float BrakeStep = 20.0f;

    static int UniqueId();
    int ID() const override { return UniqueId(); }
    bool NeedFixedUpdate() const override { return true; }
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;
};

} // namespace Game::Race
