/*
 * Gives the visitor the car's effect references by name, and plays or stops a whole list of
 * particle systems in one call.
 */
#include "game/car/FxProperty.h"

#include "platform/engine/Animator.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/TrailRenderer.h"

namespace Game::Car {

engine::Animator* FxProperty::NO2Animator() const { return no2Animator.get(); }
engine::ParticleSystem* FxProperty::NO2LineParticle() const { return no2LineParticle.get(); }
engine::ParticleSystem* FxProperty::VictoryFireWork() const { return victoryFireWork.get(); }

// These names must match the template's keys; CarEntity visits the whole record as its "carFX"
// field.
void FxProperty::Visit(engine::FieldVisitor& v) {
    v.Field("no2Exhaust", no2Exhaust);
    v.Field("no2Animator", no2Animator);
    v.Field("no2LineParticle", no2LineParticle);
    v.Field("tireFlame", tireFlame);
    v.Field("tireSmoke", tireSmoke);
    v.Field("tireMark", tireMark);
    v.Field("exhaustFlame", exhaustFlame);
    v.Field("victoryFireWork", victoryFireWork);
    v.Field("exhaustSmoke", exhaustSmoke);
}

// Null entries are skipped, so one missing effect does not keep the rest from playing; an empty
// list does nothing.
void FxProperty::PlayAll(const ParticleList& list) {
    for (const auto& fx : list)
        if (engine::ParticleSystem* system = fx.get()) system->Play();
}

// Takes the same lists as PlayAll and skips null entries likewise.
void FxProperty::StopAll(const ParticleList& list) {
    for (const auto& fx : list)
        if (engine::ParticleSystem* system = fx.get()) system->Stop();
}

} // namespace Game::Car
