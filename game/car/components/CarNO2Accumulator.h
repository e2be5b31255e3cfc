#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace Game::Car {

// The NO2 store, from race start to the evaluation: starts full, judged shifts refill it by a share
// of the capacity, the consumer spends it. 0 <= No2Amount() <= No2Capacity() after every change;
// every fill and every consumption fires OnNO2AmountChangeEventArgs with the new fill fraction.
class CarNO2Accumulator final : public Entity::SpecificEntityComponentBase<CarEntity> {
public:
    static int UniqueId();
    int ID() const override { return UniqueId(); }
    // Declared with the drive components; it has no physics-step work.
    bool NeedFixedUpdate() const override { return true; }

    float No2Amount() const { return no2Amount; }
    float No2Capacity() const { return no2Capacity; }
    // No2Amount ÷ No2Capacity; 0 for a store of no capacity (the setting's default), which
    // holds nothing rather than an undefined share.
    float NO2AmountPercent() const;
    // Never set by anything: the live flag is the consumer's IsNO2On.
    bool IsNO2On() const { return false; }

    void OnPerfectShift();
    void OnGoodShift();
    void OnLateShift();
    // Adds `percent` (a fraction: 0.2 is 20 %) of the capacity, up to the capacity.
    void IncreaseNo2ByPercent(float percent);
    // Takes `value` out, down to 0.
    void Consume(float value);

    // capacity = baseNO2Capacity × (1 + the Boost upgrade's effect), and the store full. No event.
    // Throws when the Boost row is missing.
    void OnComponentAttach() override;

private:
    void FireChange();

    float no2Amount = 0.0f;
    float no2Capacity = 0.0f;
};

} // namespace Game::Car
