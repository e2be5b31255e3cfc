#pragma once

#include "game/track/CarWaterComponentBase.h"

namespace Game::Car {

// Holds the car's pitch within a jump's angle limits for a while after a jump: every physics step
// it tips the nose (down with NO2 on, up at half the torque with NO2 off) and stops a pitch past a
// limit that is still growing. It removes itself after `constTime` seconds or when the car reaches
// the water.
class CarWaterJumpAngleLimit final : public CarWaterComponentBase {
public:
    // Limits in deg (nose up positive), time in s.
    CarWaterJumpAngleLimit(float minAngle, float maxAngle, float constTime);

    static int UniqueId();
    int ID() const override { return UniqueId(); }
    bool NeedFixedUpdate() const override { return true; }

    float MinAngle() const { return minAngle; }
    float MaxAngle() const { return maxAngle; }
    // Seconds left; counts down in the physics steps.
    float ConstTime() const { return constTime; }

    void OnComponentAttach() override;
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    float minAngle;
    float maxAngle;
    float constTime;
};

} // namespace Game::Car
