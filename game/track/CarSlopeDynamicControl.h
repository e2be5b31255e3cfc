#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"
#include "platform/math/Vector3.h"

namespace Game::Car {

// Measures the road under the car every physics step (a ray down the car's own axis against the
// default layers but the car's) and, once the car is below the current
// slope's slopeEndY, turns the car to face along it. A ray that hits nothing leaves the last road
// direction in force. Attach only while a Slope is current (slope levels).
class CarSlopeDynamicControl final : public Entity::SpecificEntityComponentBase<CarEntity> {
public:
    static int UniqueId();
    int ID() const override { return UniqueId(); }
    bool NeedFixedUpdate() const override { return true; }

    // The unit direction along the road under the car (forward and down on a descent); zero until
    // the first hit.
    const math::Vector3& RoadDirection() const { return roadDirection; }

    // The road direction for a ground normal: the normal turned 90 deg about world right (world
    // forward for a level road).
    static math::Vector3 RoadDirectionOf(const math::Vector3& groundNormal);

    void OnComponentAttach() override;
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    math::Vector3 roadDirection;
};

} // namespace Game::Car
