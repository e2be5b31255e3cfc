#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/EntityComponentRef.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace Game::Car {

class CarNO2Accumulator;
class CarPlayerInput;

// Spends NO2 in the deceleration stage while the player presses. A press, however short, goes on
// spending until at least the setting's no2MinConsumption has been used or the store is empty;
// IsNO2On() is the live flag the slope, water and air components read. An empty store keeps NO2
// off. Every change of state is reported ("Press" when NO2 goes off, "Release" when it comes on,
// with the fill fraction before the frame's consumption). Every frame it tells the car's NO2
// effect (CarNO2FX, when there is one) whether NO2 is on.
class CarNo2Consumer final : public Entity::SpecificEntityComponentBase<CarEntity> {
public:
    static int UniqueId();
    int ID() const override { return UniqueId(); }
    // Declared with the drive components; its work is per frame.
    bool NeedFixedUpdate() const override { return true; }

    bool IsNO2On() const { return isNO2On; }
    float RemainedNo2AmountNeedToConsume() const { return remainedNo2AmountNeedToConsume; }

    // Finds the car's player input and NO2 accumulator (attach them first).
    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    Entity::EntityComponentRef<CarPlayerInput> playerInput;
    Entity::EntityComponentRef<CarNO2Accumulator> no2Accumulator;
    bool isNO2On = false;
    bool isLastFrameNO2On = false;
    float remainedNo2AmountNeedToConsume = 0.0f;
};

} // namespace Game::Car
