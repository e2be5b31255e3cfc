#pragma once

#include "platform/engine/Ref.h"

#include <vector>

namespace engine {
class Animator;
class FieldVisitor;
class ParticleSystem;
class TrailRenderer;
} // namespace engine

namespace Game::Car {

// The car's effect objects, set on the car template: what the shift, NO2 and tyre effects play and
// stop. Entries may read null on a broken template; the effects skip them.
//
// Tyre lists are in wheel order (front-left, front-right, rear-left, rear-right), so tireSmoke[2]
// and tireSmoke[3] are the rear tyres' smoke.
struct FxProperty {
    using ParticleList = std::vector<engine::Ref<engine::ParticleSystem>>;

    ParticleList no2Exhaust;
    engine::Ref<engine::Animator> no2Animator;
    engine::Ref<engine::ParticleSystem> no2LineParticle;
    ParticleList tireFlame;
    ParticleList tireSmoke;
    std::vector<engine::Ref<engine::TrailRenderer>> tireMark;
    ParticleList exhaustFlame;
    engine::Ref<engine::ParticleSystem> victoryFireWork;
    ParticleList exhaustSmoke;

    const ParticleList& NO2Exhaust() const { return no2Exhaust; }
    engine::Animator* NO2Animator() const;
    engine::ParticleSystem* NO2LineParticle() const;
    const ParticleList& TireFlame() const { return tireFlame; }
    const ParticleList& TireSmoke() const { return tireSmoke; }
    const std::vector<engine::Ref<engine::TrailRenderer>>& TireMark() const { return tireMark; }
    // (sic) the name the effects have always used for exhaustFlame.
    const ParticleList& ExhuastFlame() const { return exhaustFlame; }
    const ParticleList& ExhaustSmoke() const { return exhaustSmoke; }
    engine::ParticleSystem* VictoryFireWork() const;

    // Fields in order: "no2Exhaust", "no2Animator", "no2LineParticle", "tireFlame", "tireSmoke",
    // "tireMark", "exhaustFlame", "victoryFireWork", "exhaustSmoke".
    void Visit(engine::FieldVisitor& visitor);

    // Play / Stop on every system of a list that is there (each with its children).
    static void PlayAll(const ParticleList& list);
    static void StopAll(const ParticleList& list);
};

} // namespace Game::Car
