#pragma once

#include "game/car/components/CarPointerControl.h"
#include "platform/tween/Tween.h"

namespace Game::Car {

// The 2D gauge (variant logic A): the pointer rises from 0 to 180 degrees, at the current gear's
// speed and curve, and falls back after a shift. Running off the end at 180 is an automatic shift
// (normally Late), under the gearbox's cooldown and count rules. The HUD turns its needle to
// PointerAngle() every frame.
class CarPointerControl2D final : public CarPointerControl {
public:
    bool IsShifting() const { return isShifting; }
    // deg, 0 … 180.
    float PointerAngle() const { return pointerAngle; }
    // The judgement at the last update.
    ShiftType CurrentShiftType() const { return shiftType; }
    float PointerSpeedMultiplier() const { return pointerSpeedMultiplier; }

    // By the car setting's angles: below minShiftAngle NotReady, above lateShiftAngle Late, strictly
    // inside perfectShiftAngle ± perfectShiftRange Perfect, anything else Good.
    ShiftType GetShiftType() const override;
    // Falls back by `decreaseAmount` degrees (not below 0) over the setting's shiftInterval of game
    // time, eased by pointerDownCurve; the pointer does not rise meanwhile.
    void OnShiftStart(float decreaseAmount) override;

    void OnComponentAttach() override;
    // A fall still running stops without its end event.
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    // For tests and tools: put the pointer at `angle` (deg).
    void SetPointerAngle(float angle) { pointerAngle = angle; }

private:
    void OnFallComplete();
    void FireAreaChange(ShiftType type);

    bool isShifting = false;
    float pointerAngle = 0.0f;
    ShiftType shiftType = ShiftType::NotReady;
    float pointerSpeedMultiplier = 1.0f;
    tween::Tween fall;
};

} // namespace Game::Car
