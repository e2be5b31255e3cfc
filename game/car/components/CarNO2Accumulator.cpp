/*
 * Keeps an NO2 amount between zero and a capacity that is worked out when the component attaches.
 * The shift handlers add a share of that capacity, while Consume subtracts an absolute amount;
 * both paths clamp and then announce the new fraction through FireChange. Attaching has to come
 * first, because with the initial capacity of 0 the clamps hold the amount at 0.
 */
#include "game/car/components/CarNO2Accumulator.h"

#include "game/car/CarPlayerContext.h"
#include "game/car/setting/CarSetting.h"
#include "game/core/Framework.h"
#include "game/core/UniqueIdGenerator.h"
#include "game/entity/OnNO2AmountChangeEventArgs.h"
#include "platform/app/EventComponent.h"

#include <algorithm>

namespace Game::Car {

int CarNO2Accumulator::UniqueId() { return UniqueIdGenerator::Of<CarNO2Accumulator>(); }

float CarNO2Accumulator::NO2AmountPercent() const {
    return no2Capacity > 0.0f ? no2Amount / no2Capacity : 0.0f;
}

void CarNO2Accumulator::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    // The floor of 0 keeps the upper bound of the later std::clamp calls from falling below their
    // lower bound, which std::clamp does not allow.
    no2Capacity = std::max(0.0f, specificOwner->CarSetting().No2Property().BaseNO2Capacity() *
                                     (1.0f + CarPlayerContext::Get().BoostUpgradeEffect()));
    no2Amount = no2Capacity;
}

void CarNO2Accumulator::OnPerfectShift() {
    IncreaseNo2ByPercent(specificOwner->CarSetting().No2Property().PerfectShiftNO2Fill());
}
void CarNO2Accumulator::OnGoodShift() {
    IncreaseNo2ByPercent(specificOwner->CarSetting().No2Property().GoodShiftNO2Fill());
}
void CarNO2Accumulator::OnLateShift() {
    IncreaseNo2ByPercent(specificOwner->CarSetting().No2Property().LateShiftNO2Fill());
}

void CarNO2Accumulator::IncreaseNo2ByPercent(float percent) {
    // With a capacity of 50 and 45 in store, 0.2 would add 10 and the clamp stops at 50. The event
    // goes out even if the amount did not change.
    no2Amount = std::clamp(no2Amount + no2Capacity * percent, 0.0f, no2Capacity);
    FireChange();
}

void CarNO2Accumulator::Consume(float value) {
    no2Amount = std::clamp(no2Amount - value, 0.0f, no2Capacity);
    FireChange();
}

void CarNO2Accumulator::FireChange() {
    if (auto* events = Framework::EventComponent())
        events->Fire(this, GameEvent::OnNO2AmountChangeEventArgs::Create(NO2AmountPercent()));
}

} // namespace Game::Car
