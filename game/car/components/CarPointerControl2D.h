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
    // While rising: judged at the angle the pointer had `secondsEarlier` ago at its last frame's
    // rate (within 0 … 180). While falling back after a shift: where it stands.
    ShiftType GetShiftTypeAt(float secondsEarlier) const override;
    // The same rules for any angle (deg).
    ShiftType ShiftTypeAtAngle(float angle) const;
    // deg/s of game time the pointer rose over its last update (0 while falling or held).
    float PointerAngleRate() const { return angleRate; }
    // Falls back by `decreaseAmount` degrees (not below 0) over the setting's shiftInterval of game
    // time, eased by pointerDownCurve; the pointer does not rise meanwhile.
    void OnShiftStart(float decreaseAmount) override;

    void OnComponentAttach() override;
    // A fall still running stops without its end event.
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    // For tests and tools: put the pointer at `angle` (deg), rising at `rate` (deg/s).
    void SetPointerAngle(float angle, float rate = 0.0f) {
        pointerAngle = angle;
        angleRate = rate;
    }

private:
    void OnFallComplete();
    void FireAreaChange(ShiftType type);

    bool isShifting = false;
    float pointerAngle = 0.0f;
    ShiftType shiftType = ShiftType::NotReady;
    float pointerSpeedMultiplier = 1.0f;
    float angleRate = 0.0f;
    tween::Tween fall;
};

} // namespace Game::Car
