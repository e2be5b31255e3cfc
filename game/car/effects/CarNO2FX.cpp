/*
 * Turns a car's NO2 effects on and off as one unit. OnNO2ON and OnNO2OFF compare the request with
 * isFxPlaying and pass only real changes to Switch, which drives the animator, the exhaust
 * particles and the line particle together.
 */
#include "game/car/effects/CarNO2FX.h"

#include "game/core/UniqueIdGenerator.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ParticleSystem.h"

namespace Game::Car {

namespace {
// Hashed once at start-up, so a switch passes integers instead of strings.
const int kOnTriggerHash = engine::Animator::StringToHash(CarNO2FX::kOnTrigger);
const int kOffTriggerHash = engine::Animator::StringToHash(CarNO2FX::kOffTrigger);
} // namespace

int CarNO2FX::UniqueId() { return UniqueIdGenerator::Of<CarNO2FX>(); }

void CarNO2FX::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    isFxPlaying = false;
}

void CarNO2FX::OnComponentDetach() {
    SpecificEntityComponentBase::OnComponentDetach();
    // Goes through the state check, so detaching with the effects already off touches nothing.
    OnNO2OFF();
}

void CarNO2FX::OnNO2ON() {
    if (!isFxPlaying) Switch(true);
}

void CarNO2FX::OnNO2OFF() {
    if (isFxPlaying) Switch(false);
}

void CarNO2FX::Switch(bool on) {
    // Returns before isFxPlaying changes, so without an owner the recorded state stays as it was.
    if (!specificOwner) return;
    isFxPlaying = on;
    const FxProperty& fx = specificOwner->CarFX();
    if (engine::Animator* animator = fx.NO2Animator()) {
        // A change the animator has not played yet would take it straight back: the newest wins.
        animator->ResetTrigger(on ? kOffTriggerHash : kOnTriggerHash);
        animator->SetTrigger(on ? kOnTriggerHash : kOffTriggerHash);
    }
    engine::ParticleSystem* line = fx.NO2LineParticle();
    if (on) {
        FxProperty::PlayAll(fx.NO2Exhaust());
        if (line) line->Play();
    } else {
        FxProperty::StopAll(fx.NO2Exhaust());
        if (line) line->Stop();
    }
}

} // namespace Game::Car
