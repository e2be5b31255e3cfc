/*
 * Decides in each update whether NO2 is running and drains the accumulator at the setting's rate
 * while it is. A touch sets a minimum amount still to be spent; once the touch ends, that
 * remainder alone keeps NO2 on until it is used up. The accumulator is required for any of this,
 * whereas a missing input counts as no touch.
 */
#include "game/car/components/CarNo2Consumer.h"

#include "game/car/CarPlayerContext.h"
#include "game/car/components/CarNO2Accumulator.h"
#include "game/car/components/CarPlayerInput.h"
#include "game/car/effects/CarNO2FX.h"
#include "game/car/setting/CarSetting.h"
#include "game/core/UniqueIdGenerator.h"

#include <algorithm>

namespace Game::Car {

int CarNo2Consumer::UniqueId() { return UniqueIdGenerator::Of<CarNo2Consumer>(); }

void CarNo2Consumer::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    playerInput = GetEntityComponent<CarPlayerInput>(CarPlayerInput::UniqueId());
    no2Accumulator = GetEntityComponent<CarNO2Accumulator>(CarNO2Accumulator::UniqueId());
    isNO2On = isLastFrameNO2On = false;
    remainedNo2AmountNeedToConsume = 0.0f;
}

void CarNo2Consumer::OnEntityUpdate(float elapseSeconds, float) {
    CarNO2Accumulator* store = no2Accumulator.get();
    if (!store) return;
    const auto& property = specificOwner->CarSetting().No2Property();
    const CarPlayerInput* input = playerInput.get();
    float need;
    // The remainder is renewed in every touched frame, so the minimum counts from the last one.
    // Capping it at the store matters near empty: with 3 left and a minimum of 10, only 3 is owed.
    if (input && input->IsTouching() && store->No2Amount() > 0.0f) {
        need = std::min(store->No2Amount(), property.NO2MinConsumption());
        remainedNo2AmountNeedToConsume = need;
    } else {
        need = remainedNo2AmountNeedToConsume;
    }
    isNO2On = need > 0.0f;
    if (isLastFrameNO2On != isNO2On)
        CarPlayerContext::Get().ReportNo2(isNO2On ? "Release" : "Press", store->NO2AmountPercent());
    isLastFrameNO2On = isNO2On;
    auto* fx = GetEntityComponent<CarNO2FX>(CarNO2FX::UniqueId());
    if (isNO2On) {
        const float c = property.NO2ConsumeVelocity() * elapseSeconds;
        // The last step may overshoot: 0.2 owed less 0.5 leaves -0.3, which reads as off in the
        // next untouched frame, and the next effective touch overwrites it.
        remainedNo2AmountNeedToConsume -= c;
        store->Consume(c);
        if (fx) fx->OnNO2ON();
    } else if (fx) {
        fx->OnNO2OFF();
    }
}

} // namespace Game::Car
