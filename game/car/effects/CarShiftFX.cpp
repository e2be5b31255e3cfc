/*
 * Lights, colours and scales the tyre flames in answer to the player's shift events. OnShiftStart
 * picks the reaction, Flash starts the flames and sets leftTime, and OnEntityUpdate counts that
 * down, scaling the flames until it puts them out. The event subscription lasts from attach to
 * detach.
 */
#include "game/car/effects/CarShiftFX.h"

#include "game/car/setting/CarSetting.h"
#include "game/core/Framework.h"
#include "game/core/UniqueIdGenerator.h"
#include "game/entity/OnPlayerShiftEventArgs.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Transform.h"

#include <algorithm>

namespace Game::Car {

using GameEvent::OnPlayerShiftEventArgs;

int CarShiftFX::UniqueId() { return UniqueIdGenerator::Of<CarShiftFX>(); }

void CarShiftFX::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    // Starts with no time left, so the first update with a positive time step stops any tyre flame
    // already playing.
    leftTime = 0.0f;
    if (auto* events = Framework::EventComponent())
        events->Subscribe(OnPlayerShiftEventArgs::UniqueId(),
                          fw::GameEventHandler::Bind<&CarShiftFX::OnShiftStart>(this));
}

void CarShiftFX::OnComponentDetach() {
    SpecificEntityComponentBase::OnComponentDetach();
    TurnOff();
    // Binds the same method and instance as the subscription, so that the event system can match
    // the two; a handler left behind would still point at this component.
    if (auto* events = Framework::EventComponent())
        events->Unsubscribe(OnPlayerShiftEventArgs::UniqueId(),
                            fw::GameEventHandler::Bind<&CarShiftFX::OnShiftStart>(this));
}

void CarShiftFX::Flash(const math::Color& color) {
    // Each flash gets the full lifetime again, so a shift during a running flash restarts it.
    leftTime = specificOwner->CarSetting().ShiftFXConstantTime();
    for (const auto& fx : specificOwner->CarFX().TireFlame()) {
        engine::ParticleSystem* flame = fx.get();
        if (!flame) continue;
        flame->Play();
        flame->main.startColor = color;
    }
}

void CarShiftFX::TurnOff() { FxProperty::StopAll(specificOwner->CarFX().TireFlame()); }

void CarShiftFX::OnShiftStart(const void*, fw::GameEventArgs& e) {
    const auto* shift = OnPlayerShiftEventArgs::From(e);
    if (!shift || !specificOwner) return;
    const Setting::CarSetting& setting = specificOwner->CarSetting();
    switch (shift->ShiftType) {
    case ShiftType::Good:
        Flash(setting.GoodShiftFXColor());
        break;
    case ShiftType::Late:
        TurnOff();
        break;
    case ShiftType::Perfect: {
        // A combo longer than the colour list keeps its last colour; a car without perfect colours
        // flashes in its Good colour rather than not at all.
        const auto& colors = setting.PerfectShiftFXColor();
        // With three colours, combos of 1 picks index 1, 5 is clamped to 2 and a negative count to
        // 0. The empty list is tested first because the upper bound would then be -1.
        const math::Color& color =
            colors.empty() ? setting.GoodShiftFXColor()
                           : colors[static_cast<std::size_t>(
                                 std::clamp(shift->combos, 0, static_cast<int>(colors.size()) - 1))];
        Flash(color);
        // TurnOff stops the tyre flames only, so nothing in this class stops the exhaust flames
        // once they are fired.
        FxProperty::PlayAll(specificOwner->CarFX().ExhuastFlame());
        break;
    }
    // Leaves a flash that is already running untouched.
    case ShiftType::NotReady:
        break;
    }
}

void CarShiftFX::OnEntityUpdate(float elapseSeconds, float) {
    leftTime -= elapseSeconds;
    const float lifetime = specificOwner->CarSetting().ShiftFXConstantTime();
    // A zero lifetime never lights a flash long enough to scale (and would divide by zero).
    if (leftTime < 0.0f || lifetime <= 0.0f) {
        // Once the time has run out this repeats on every update until the next Flash.
        TurnOff();
        return;
    }
    // Turns the time left into progress from 0 to 1: with a lifetime of 0.5 s and 0.375 s left,
    // the curve is read at 0.25.
    const float k = specificOwner->CarSetting().ShiftFXScaleCurve().Evaluate(1.0f - leftTime / lifetime);
    const math::Vector3 scale{k, k, k};
    for (const auto& fx : specificOwner->CarFX().TireFlame())
        if (engine::ParticleSystem* flame = fx.get()) flame->transform()->SetLocalScale(scale);
}

} // namespace Game::Car
