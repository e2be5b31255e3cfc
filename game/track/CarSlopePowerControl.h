#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/EntityComponentRef.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace Game::Car {

class CarNo2Consumer;
class CarSlopeDynamicControl;

// Rides the car down the current slope at a speed of its own: NO2 raises it, the road's steepness
// lowers it, past the race end it runs down to zero. On the slope (below slopeEndY) it writes the
// body's velocity along the road every physics step; above it, it damps the car's rise and eases
// its forward speed to 5 m/s. Once the car stops or rolls back (velocity z <= 0) it removes itself
// and leaves the car to the physics. Attach after CarNo2Consumer and CarSlopeDynamicControl, only
// while a Slope is current; without a consumer NO2 counts as off.
class CarSlopePowerControl final : public Entity::SpecificEntityComponentBase<CarEntity> {
public:
    static int UniqueId();
    int ID() const override { return UniqueId(); }
    bool NeedFixedUpdate() const override { return true; }

    // m/s along the road; may go below zero on a climb.
    float CurrentSpeed() const { return currentSpeed; }
    float MaxSpeedMultiplier() const { return maxSpeedMultiplier; }

    // Above the slope: a rising car loses this much upward speed per second, m/s^2, and the forward
    // speed is eased towards kAirForwardSpeed (m/s) by kAirForwardEase (m/s^2) before the race end.
    static constexpr float kAirRiseDamping = 30.0f;
    static constexpr float kAirForwardSpeed = 5.0f;
    static constexpr float kAirForwardEase = 10.0f;
    // Past the race end the speed runs down at this rate, m/s^2.
    static constexpr float kRaceEndDeceleration = 50.0f;

    // Takes the speed from the body's horizontal velocity; a missing Power row throws.
    void OnComponentAttach() override;
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    Entity::EntityComponentRef<CarNo2Consumer> no2Consumer;
    Entity::EntityComponentRef<CarSlopeDynamicControl> slopeDynamic;
    float currentSpeed = 0.0f;
    float maxSpeedMultiplier = 1.0f;
};

} // namespace Game::Car
