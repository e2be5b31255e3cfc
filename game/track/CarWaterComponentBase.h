#pragma once

#include "game/car/ICarWaterBody.h"
#include "game/entity/EntityComponentBase.h"

namespace math {
struct Quaternion;
}

namespace Game::Car {

// A car component of the water: it attaches to any entity whose logic is an ICarWaterBody and
// refuses any other (the entity then does not take it), as SpecificEntityComponentBase does for
// one logic class.
class CarWaterComponentBase : public Entity::EntityComponentBase {
public:
    void SetOwnerEntity(Entity::GameEntityLogic* owner) override;
    // The car the component rides on; null while detached.
    ICarWaterBody* Car() const { return car; }

private:
    ICarWaterBody* car = nullptr;
};

// The signed pitch of `rotation`, deg: the angle about world right from its forward to world
// forward, positive with the nose up.
float PitchAngle(const math::Quaternion& rotation);

} // namespace Game::Car
