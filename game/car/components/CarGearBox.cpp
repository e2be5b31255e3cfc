/*
 * Turns screen presses into shifts and passes each result on to the rest of the car.
 * OnEntityUpdate finds the start of a press, OnRecievedShiftOperation asks the pointer control for
 * a judgement, and the handler for that judgement updates gear, combo and target speed. The three
 * scoring handlers go through StartShift first, which sends out the event and the NO2 refill. The
 * order matters: the shift count rises after the handler has run, and combo changes after the
 * event is fired.
 */
#include "game/car/components/CarGearBox.h"

#include "game/car/CarPlayerContext.h"
#include "game/car/components/CarEngine.h"
#include "game/car/components/CarNO2Accumulator.h"
#include "game/car/components/CarPlayerInput.h"
#include "game/car/components/CarPointerControl.h"
#include "game/car/setting/CarSetting.h"
#include "game/core/Framework.h"
#include "game/core/UniqueIdGenerator.h"
#include "game/entity/OnPlayerShiftEventArgs.h"
#include "platform/app/EventComponent.h"

#include <algorithm>

namespace Game::Car {

int CarGearBox::UniqueId() { return UniqueIdGenerator::Of<CarGearBox>(); }

void CarGearBox::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    curGear = 0;
    combo = 0;
    shiftCD = 0.0f;
    isPointerUpped = true;
    totalShiftTimes = 0;
    // One shift is allowed per gear entry, so three entries allow three judged shifts.
    maxShiftNum = static_cast<int>(specificOwner->CarSetting().GearInfos().size());
}

void CarGearBox::OnEntityUpdate(float elapseSeconds, float) {
    // Runs on below 0, which counts as ready.
    shiftCD -= elapseSeconds;
    const auto* input = GetEntityComponent<CarPlayerInput>(CarPlayerInput::UniqueId());
    const bool touching = input && input->IsTouching();
    // Acts on the first frame of a touch. A press made during the cooldown is used up too: holding
    // the finger until the cooldown ends does not shift, it has to be lifted first.
    if (touching && isPointerUpped) {
        isPointerUpped = false;
        // A press is judged where the pointer stood when the player's finger came down: the
        // player's shift-timing offset makes up for the screen's touch latency. An automatic
        // shift (the 2D pointer running off the gauge) is judged where the pointer is.
        pressLatencySeconds = CarPlayerContext::Get().ShiftTimingOffsetSeconds();
        OnRecievedShiftOperation();
        pressLatencySeconds = 0.0f;
    } else if (!touching) {
        isPointerUpped = true;
    }
}

void CarGearBox::OnRecievedShiftOperation() {
    if (shiftCD > 0.0f) return;
    // Once the shifts are used up, a press is neither judged nor reported, though the count below
    // still goes up.
    if (totalShiftTimes < maxShiftNum) {
        const auto* pointer = GetEntityComponent<CarPointerControl>(CarPointerControl::UniqueId());
        const ShiftType type = pointer ? pointer->GetShiftTypeAt(pressLatencySeconds) : ShiftType::NotReady;
        ICarPlayerContext& context = CarPlayerContext::Get();
        context.ReportShift(context.CurrentLevel(), type);
        switch (type) {
        case ShiftType::Good:
            OnGoodShift();
            break;
        case ShiftType::Late:
            OnLateShift();
            break;
        case ShiftType::Perfect:
            OnPerfectShift();
            break;
        case ShiftType::NotReady:
            OnNotReadyShift();
            // Returns past the count, so a press that came too early costs no shift and starts no
            // cooldown, though it has been reported.
            return;
        }
    }
    totalShiftTimes += 1;
}

void CarGearBox::StartShift(int fallGear, ShiftType shiftType) {
    // On other cars the whole shared part is skipped, while the calling handler still changes
    // gear, combo and target speed.
    if (!CarPlayerContext::Get().IsPlayerCar(*specificOwner)) return;
    const Setting::CarSetting& setting = specificOwner->CarSetting();
    shiftCD = setting.ShiftPostBan();
    const auto& gears = setting.GearInfos();
    if (auto* pointer = GetEntityComponent<CarPointerControl>(CarPointerControl::UniqueId());
        pointer && !gears.empty()) {
        const auto index =
            static_cast<std::size_t>(std::clamp(fallGear, 0, static_cast<int>(gears.size()) - 1));
        pointer->OnShiftStart(gears[index].PointerDecreaseAmount());
    }
    // The combo and count are those before this shift: the first Perfect of a race sends 0 and 0.
    if (auto* events = Framework::EventComponent())
        events->Fire(this, GameEvent::OnPlayerShiftEventArgs::Create(combo, shiftType, totalShiftTimes));
    if (auto* no2 = GetEntityComponent<CarNO2Accumulator>(CarNO2Accumulator::UniqueId())) {
        switch (shiftType) {
        case ShiftType::Perfect:
            no2->OnPerfectShift();
            break;
        case ShiftType::Good:
            no2->OnGoodShift();
            break;
        case ShiftType::Late:
            no2->OnLateShift();
            break;
        case ShiftType::NotReady:
            break;
        }
    }
}

void CarGearBox::RaiseTargetSpeed(float boostEffect) {
    // Each step is a share of the base speed, not of the current target, so boosts do not
    // compound. With a base of 40 and an effect of 0.1 the target goes 40, 44, 48.
    if (auto* engine = GetEntityComponent<CarEngine>(CarEngine::UniqueId()))
        engine->SetTargetSpeed(engine->CurTargetSpeed() + boostEffect * engine->BaseSpeed());
}

void CarGearBox::OnPerfectShift() {
    const int gearCount = static_cast<int>(specificOwner->CarSetting().GearInfos().size());
    // With three gears, three Perfects in a row use the fall amounts of gears 1, 2 and 2, and the
    // current gear goes 1, 2, 2.
    StartShift(std::min(curGear + 1, gearCount - 1), ShiftType::Perfect);
    // The last allowed shift keeps the gear.
    if (totalShiftTimes < maxShiftNum - 1) curGear += 1;
    combo += 1;
    RaiseTargetSpeed(specificOwner->CarSetting().PerfectBoostEffect());
}

void CarGearBox::OnGoodShift() {
    StartShift(curGear, ShiftType::Good);
    combo = 0;
    RaiseTargetSpeed(specificOwner->CarSetting().GoodBoostEffect());
}

void CarGearBox::OnLateShift() {
    // The pointer falls by the first gear's amount, matching the gear the car drops to below.
    StartShift(0, ShiftType::Late);
    combo = 0;
    curGear = 0;
    RaiseTargetSpeed(specificOwner->CarSetting().LateBoostEffect());
}

} // namespace Game::Car
