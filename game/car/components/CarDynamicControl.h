#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace fw {
class GameEventArgs;
}

namespace Game::Car {

// Lifts the car's front on every Perfect shift: a velocity change of the setting's upForce (m/s)
// straight up at the front force point. Other shifts do nothing.
class CarDynamicControl final : public Entity::SpecificEntityComponentBase<CarEntity> {
public:
    static int UniqueId();
    int ID() const override { return UniqueId(); }
    // Declared with the drive components; it has no physics-step work.
    bool NeedFixedUpdate() const override { return true; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;

private:
    void OnPlayerShift(const void* sender, fw::GameEventArgs& e);
};

} // namespace Game::Car
