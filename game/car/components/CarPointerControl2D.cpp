/*
 * Moves the gauge pointer and turns its angle into a shift judgement. Outside a shift, each update
 * raises the angle, measures its rate and fires an event when the judged area changes.
 * OnShiftStart hands the angle over to a tween, and updates leave it alone until OnFallComplete
 * clears isShifting.
 */
#include "game/car/components/CarPointerControl2D.h"

#include "game/car/CarPlayerContext.h"
#include "game/car/components/CarGearBox.h"
#include "game/car/setting/CarSetting.h"
#include "game/core/Framework.h"
#include "game/entity/OnEnterShiftingAreaEventArgs.h"
#include "platform/app/EventComponent.h"

#include <algorithm>

namespace Game::Car {

namespace {
constexpr float kGaugeEnd = 180.0f; // deg
}

void CarPointerControl2D::OnComponentAttach() {
    CarPointerControl::OnComponentAttach();
    isShifting = false;
    pointerAngle = 0.0f;
    angleRate = 0.0f;
    shiftType = ShiftType::NotReady;
    ICarPlayerContext& context = CarPlayerContext::Get();
    pointerSpeedMultiplier = context.IsVariantLogicA() ? context.PowerPointerSpeedMultiplier() : 1.0f;
}

void CarPointerControl2D::OnComponentDetach() {
    CarPointerControl::OnComponentDetach();
    // The tween's callbacks capture this object, so the fall must not go on after the detach.
    fall.Kill();
    fall = {};
    isShifting = false;
}

void CarPointerControl2D::OnEntityUpdate(float elapseSeconds, float) {
    if (isShifting) {
        angleRate = 0.0f;
        return;
    }
    const float before = pointerAngle;
    // An empty gear list allows no shift: the pointer stays where it is.
    const auto& gears = specificOwner->CarSetting().GearInfos();
    auto* gearBox = GetEntityComponent<CarGearBox>(CarGearBox::UniqueId());
    if (!gears.empty() && gearBox) {
        const int last = static_cast<int>(gears.size()) - 1;
        // The index is clamped into the list: with five gears, a current gear of 5 or more uses
        // the entry at 4.
        const auto& gear = gears[static_cast<std::size_t>(std::clamp(gearBox->CurGear(), 0, last))];
        // The curve is sampled at the pointer's share of the gauge, so 90 degrees reads it at 0.5.
        // With a top speed of 120, a curve value of 0.5, a multiplier of 1 and a 0.02 s frame, the
        // pointer rises 1.2 degrees.
        pointerAngle += gear.PointerMaxSpeed() * elapseSeconds * pointerSpeedMultiplier *
                        gear.PointerSpeedCurve().Evaluate(pointerAngle / kGaugeEnd);
        // This test has to precede the clamp, since a clamped angle never exceeds the end. If no
        // shift follows, the next rise past 180 makes the call again.
        if (pointerAngle > kGaugeEnd) gearBox->OnRecievedShiftOperation();
        pointerAngle = std::min(pointerAngle, kGaugeEnd);
    }
    // Measured after the clamp, so a pointer resting at the end has a rate of 0.
    angleRate = elapseSeconds > 0.0f ? (pointerAngle - before) / elapseSeconds : 0.0f;
    const ShiftType t = GetShiftType();
    if (t != shiftType) FireAreaChange(t);
    shiftType = t;
}

ShiftType CarPointerControl2D::GetShiftType() const { return ShiftTypeAtAngle(pointerAngle); }

ShiftType CarPointerControl2D::GetShiftTypeAt(float secondsEarlier) const {
    if (isShifting || secondsEarlier == 0.0f) return GetShiftType();
    // At 100 degrees and 200 deg/s, a press 0.05 s earlier is judged at 90 degrees.
    return ShiftTypeAtAngle(std::clamp(pointerAngle - angleRate * secondsEarlier, 0.0f, kGaugeEnd));
}

ShiftType CarPointerControl2D::ShiftTypeAtAngle(float angle) const {
    const Setting::CarSetting& s = specificOwner->CarSetting();
    if (angle < s.MinShiftAngle()) return ShiftType::NotReady;
    if (angle > s.LateShiftAngle()) return ShiftType::Late;
    // NotReady and Late were ruled out first, so they win wherever the Perfect window reaches past
    // their limits. With a Perfect angle of 120 and a range of 5, exactly 115 or 125 is Good.
    if (s.PerfectShiftAngle() - s.PerfectShiftRange() < angle &&
        angle < s.PerfectShiftAngle() + s.PerfectShiftRange())
        return ShiftType::Perfect;
    return ShiftType::Good;
}

void CarPointerControl2D::OnShiftStart(float decreaseAmount) {
    isShifting = true;
    angleRate = 0.0f;
    // Two falls at once would both write pointerAngle, so the older one is ended first.
    fall.Kill();
    const Setting::CarSetting& s = specificOwner->CarSetting();
    const float target = std::max(pointerAngle - decreaseAmount, 0.0f);
    // The start is read when the fall begins (after this frame's clamp to the gauge end).
    fall = tween::Tweens::To<float>([this] { return pointerAngle; }, [this](float v) { pointerAngle = v; },
                                    target, s.ShiftInterval())
               .SetEase(s.PointerDownCurve())
               .OnComplete([this] { OnFallComplete(); });
}

void CarPointerControl2D::OnFallComplete() {
    fall = {};
    // Detaching kills the fall without completing it, so this runs only while attached.
    if (!Available()) return;
    isShifting = false;
    // Fired without comparing areas, so listeners hear where the pointer landed even if the area
    // is the same as before the shift.
    FireAreaChange(GetShiftType());
}

void CarPointerControl2D::FireAreaChange(ShiftType type) {
    if (auto* events = Framework::EventComponent())
        events->Fire(this, GameEvent::OnEnterShiftingAreaEventArgs::Create(type));
}

} // namespace Game::Car
