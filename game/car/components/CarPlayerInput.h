#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace fw {
class GameEventArgs;
}

namespace Game::Car {

// Whether the screen is touched: true between a touch-down and the next touch-up game event.
class CarPlayerInput final : public Entity::SpecificEntityComponentBase<CarEntity> {
public:
    static int UniqueId();
    int ID() const override { return UniqueId(); }

    bool IsTouching() const { return isTouching; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;

private:
    void OnTouchDown(const void* sender, fw::GameEventArgs& e);
    void OnTouchUp(const void* sender, fw::GameEventArgs& e);

    bool isTouching = false;
};

} // namespace Game::Car
