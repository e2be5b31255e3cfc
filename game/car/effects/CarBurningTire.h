#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace Game::Car {

// The burnout on the start line while the countdown runs: the rear tyres smoke (tireSmoke[2] and
// [3]) and spin in place, the exhausts smoke, and every kKickInterval of physics time the rear
// axle gets a small upward kick so the car shudders. The race start adds it before the countdown
// and removes it after; removing it stops the tyre smoke but leaves the exhaust smoke playing (the
// evaluation stops that at the race end).
class CarBurningTire final : public Entity::SpecificEntityComponentBase<CarEntity> {
public:
    // deg/s the rear wheel views spin (two turns a second; the left one the other way, mirrored).
    static constexpr float kWheelSpinSpeed = 720.0f;
    // Upward force at the rear force point on each kick, N (for one physics step).
    static constexpr float kKickForce = 800.0f;
    // s of physics time between kicks; also the wait before the first.
    static constexpr float kKickInterval = 0.3f;

    static int UniqueId();
    int ID() const override { return UniqueId(); }
    bool NeedFixedUpdate() const override { return true; }

    // s until the next kick (below 0: the next physics step kicks).
    float AddForceCD() const { return addForceCD; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void SetRearSmoke(bool on) const;

    float addForceCD = kKickInterval;
};

} // namespace Game::Car
