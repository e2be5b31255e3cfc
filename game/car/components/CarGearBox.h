#pragma once

#include "game/car/CarEntity.h"
#include "game/car/ShiftType.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace Game::Car {

// The gearbox: turns each new press of the screen into a judged shift (by the pointer control's
// judgement at that moment) and keeps the gear, the combo of Perfect shifts, the shifts used and
// the cooldown after a shift. A Perfect moves up a gear (never past the last), a Good holds it, a
// Late drops back to the first; each raises the engine's target speed and refills NO2.
//
// Needs a pointer control and a player input on the same car (the boost-stage set adds them
// together); without the input no press is seen, without the pointer control every press is
// NotReady. An empty gearInfos list allows no shift at all.
class CarGearBox final : public Entity::SpecificEntityComponentBase<CarEntity> {
public:
    static int UniqueId();
    int ID() const override { return UniqueId(); }
    // Kept in the physics-step set with the drive components, though its work is per frame.
    bool NeedFixedUpdate() const override { return true; }

    int CurGear() const { return curGear; }
    int MaxShiftNum() const { return maxShiftNum; }
    int TotalShiftTimes() const { return totalShiftTimes; }
    int Combo() const { return combo; }
    // Seconds left during which presses are ignored.
    float ShiftCD() const { return shiftCD; }

    // Judges and applies one shift operation (a press, or the 2D pointer running off its gauge).
    void OnRecievedShiftOperation();
    void OnPerfectShift();
    void OnGoodShift();
    void OnLateShift();
    void OnNotReadyShift() {}

    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    // The part every judged shift shares on the player's car: the cooldown, the pointer's fall by
    // gear `fallGear`'s amount, the shift event (with the values before this shift) and the refill.
    void StartShift(int fallGear, ShiftType shiftType);
    void RaiseTargetSpeed(float boostEffect);

    int curGear = 0;
    int maxShiftNum = 0;
    float shiftCD = 0.0f;
    int totalShiftTimes = 0;
    int combo = 0;
    bool isPointerUpped = true;
    // s: how far back the press being judged looks (the player's offset), 0 outside a press.
    float pressLatencySeconds = 0.0f;
};

} // namespace Game::Car
