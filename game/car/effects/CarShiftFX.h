#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace fw {
class GameEventArgs;
}
namespace math {
struct Color;
}

namespace Game::Car {

// Flashes the tyre flames on every judged shift of the player: a Good shift in the setting's
// goodShiftFXColor, a Perfect one in perfectShiftFXColor[combos] (the last colour of the list for
// a longer combo) and with the exhaust flames fired too; a Late shift puts the flash out at once.
// The flash lives shiftFXConstantTime seconds, its flames scaled by shiftFXScaleCurve over
// 1 − remaining ÷ shiftFXConstantTime (0 at the start, 1 at the end). Removing the component puts
// the flash out.
class CarShiftFX final : public Entity::SpecificEntityComponentBase<CarEntity> {
public:
    static int UniqueId();
    int ID() const override { return UniqueId(); }

    // s the current flash has left; below 0 when none is lit.
    float LeftTime() const { return leftTime; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    // The shift event's handler (OnPlayerShiftEventArgs).
    void OnShiftStart(const void* sender, fw::GameEventArgs& e);

private:
    void Flash(const math::Color& color);
    void TurnOff();

    float leftTime = 0.0f;
};

} // namespace Game::Car
