#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace Game::Car {

// Drives the car along the track (+z) towards a target speed during the acceleration stretch. Below
// the target the force follows the speed property's torque curve over speed ÷ target; above it the
// same curve brakes, from nothing at the target to full at twice the target. Each judged shift
// raises the target (the gearbox adds to it).
class CarEngine final : public Entity::SpecificEntityComponentBase<CarEntity> {
public:
    static int UniqueId();
    int ID() const override { return UniqueId(); }
    bool NeedFixedUpdate() const override { return true; }

    // m/s.
    float CurTargetSpeed() const { return curTargetSpeed; }
    float BaseSpeed() const { return baseSpeed; }
    // baseSpeed = speed × (1 + the Power upgrade's effect). Throws when the Power row is missing.
    void SetBaseSpeed(float speed);
    void SetTargetSpeed(float targetSpeed) { curTargetSpeed = targetSpeed; }

    // The drive (positive) or brake (negative) force in newtons at track speed `speed` (m/s,
    // negative when rolling backwards) for the current target.
    float DriveForce(float speed) const;

    void OnComponentAttach() override;
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    float curTargetSpeed = 0.0f;
    float baseSpeed = 0.0f;
};

} // namespace Game::Car
