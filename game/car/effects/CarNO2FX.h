#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace Game::Car {

// Switches the NO2 effects: the exhaust jets, the speed-line particle and the animator's "NO2ON" /
// "NO2OFF" triggers. The NO2 consumer calls OnNO2ON or OnNO2OFF every frame; only a change of state
// does anything, so a trigger is set once per change. Removing the component switches them off.
class CarNO2FX final : public Entity::SpecificEntityComponentBase<CarEntity> {
public:
    static constexpr const char* kOnTrigger = "NO2ON";
    static constexpr const char* kOffTrigger = "NO2OFF";

    static int UniqueId();
    int ID() const override { return UniqueId(); }

    bool IsFxPlaying() const { return isFxPlaying; }
    void OnNO2ON();
    void OnNO2OFF();

    void OnComponentAttach() override;
    void OnComponentDetach() override;

private:
    void Switch(bool on);

    bool isFxPlaying = false;
};

} // namespace Game::Car
