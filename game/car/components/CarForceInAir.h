#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"
#include "platform/app/IReference.h"

namespace fw {
class GameEventArgs;
}

namespace Game::Car {

// Air control once the car has left the water: every physics step a pitch torque about world right
// (the NO2 one while NO2 is on, with the NO2 thrust along no2ForceDirection's forward axis), the
// angular speed held to maxAngularSpeed; and on a collision, at most once per interval, a spin about
// up × velocity that grows with the car's speed. Does nothing without a NO2 consumer on the car.
// Taken from the reference pool (CarEntity::CreateForceInAir): the car leaves the water mid-race.
class CarForceInAir final : public Entity::SpecificEntityComponentBase<CarEntity>, public fw::IReference {
public:
    static int UniqueId();
    int ID() const override { return UniqueId(); }
    bool NeedFixedUpdate() const override { return true; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

    // The collision spin, as a collision event calls it.
    void OnCarCollisionEnter();

private:
    void Clear() override { lastAngularVelocityIncreaseTime = 0.0f; }
    void OnCollisionEvent(const void* sender, fw::GameEventArgs& e);

    // s of game time.
    float lastAngularVelocityIncreaseTime = 0.0f;
};

} // namespace Game::Car
