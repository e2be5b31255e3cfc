#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace Game::Race {

// Decides when the coasting car has come to rest and starts the evaluation, once, then leaves the
// car. Beyond the race end it brakes the car gently (1 m/s per second). A car that stops inside the
// water pool counts as at rest at once, one on land must also have settled. A car that left the
// track (fell off an edge, so it never slows along Z) counts as at rest once it is FallLimit below
// the start position, so the race always ends.
class CarDecelerationCompleteHandler final : public Entity::SpecificEntityComponentBase<Car::CarEntity> {
public:
    // Z speed at or below which the car may count as at rest, m/s.
    static constexpr float RestSpeedZ = 0.1f;
    // How far below the start position's height a falling car ends the stage, m.
    static constexpr float FallLimit = 20.0f;

    static int UniqueId();
    int ID() const override { return UniqueId(); }
    bool NeedFixedUpdate() const override { return true; }
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

    // True when the car state counts as at rest (the rule above, without the brake).
    static bool IsAtRest(float carZ, float carY, float speedZ, float speedY, float angularSpeed,
                         bool hasWaterArea, float waterAreaEndZ, float startY);
};

} // namespace Game::Race
