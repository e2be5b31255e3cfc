/*
 * Runs the rear wheel burnout of a car while the component is attached. Attaching starts the smoke
 * and the kick countdown, the frame update turns the wheel views, and the physics update applies
 * the kicks. Only the views rotate here; the one thing that acts on the rigid body is the kick.
 */
#include "game/car/effects/CarBurningTire.h"

#include "game/core/Log.h"
#include "game/core/UniqueIdGenerator.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"

namespace Game::Car {

namespace {
// Indices in wheel order, used for both the tyre smoke list and the wheel views.
constexpr std::size_t kRearLeft = 2;
constexpr std::size_t kRearRight = 3;
} // namespace

int CarBurningTire::UniqueId() { return UniqueIdGenerator::Of<CarBurningTire>(); }

void CarBurningTire::SetRearSmoke(bool on) const {
    const FxProperty::ParticleList& smoke = specificOwner->CarFX().TireSmoke();
    for (std::size_t i : {kRearLeft, kRearRight}) {
        // A short list or an empty slot is skipped, so one wheel can smoke without the other.
        engine::ParticleSystem* system = i < smoke.size() ? smoke[i].get() : nullptr;
        if (!system) continue;
        if (on)
            system->Play();
        else
            system->Stop();
    }
}

void CarBurningTire::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    addForceCD = kKickInterval;
    // This only logs: the burnout goes on with its wheel spin, kicks and exhaust smoke.
    if (specificOwner->CarFX().TireSmoke().size() <= kRearRight)
        Log::Error(specificOwner->Name() + ": carFX.tireSmoke needs four entries (wheel order), the "
                                           "burnout has no rear tyre smoke");
    SetRearSmoke(true);
    FxProperty::PlayAll(specificOwner->CarFX().ExhaustSmoke());
}

void CarBurningTire::OnComponentDetach() {
    SpecificEntityComponentBase::OnComponentDetach();
    SetRearSmoke(false);
}

void CarBurningTire::OnEntityUpdate(float elapseSeconds, float) {
    const auto& views = specificOwner->AllWheelViewTransforms();
    // Scaling by the frame time keeps the speed independent of the frame rate: a 0.02 s frame
    // turns the wheel by 14.4 degrees.
    const float degrees = kWheelSpinSpeed * elapseSeconds;
    if (views.size() <= kRearRight) return;
    // Multiplying on the right turns the wheel about its own local X axis, whatever its current
    // rotation.
    if (engine::Transform* left = views[kRearLeft])
        left->SetLocalRotation(left->localRotation() *
                               math::Quaternion::AngleAxis(-degrees, math::Vector3::right));
    if (engine::Transform* right = views[kRearRight])
        right->SetLocalRotation(right->localRotation() *
                                math::Quaternion::AngleAxis(degrees, math::Vector3::right));
}

void CarBurningTire::OnEntityFixedUpdate(float elapseSeconds, float) {
    // The test comes before the subtraction, so the kick falls on the step after the countdown
    // drops below 0. With steps of 0.125 s it goes 0.3, 0.175, 0.05, -0.075, and the fourth step
    // kicks.
    if (addForceCD < 0.0f) {
        if (physics::Rigidbody* body = specificOwner->Rigidbody()) {
            const engine::Transform* point = specificOwner->RearForcePoint();
            // Without a rear force point the push goes through the centre of mass, which lifts the
            // car but does not pitch it.
            const math::Vector3 at = point ? point->position() : body->worldCenterOfMass();
            body->AddForceAtPosition(math::Vector3::up * kKickForce, at, physics::ForceMode::Force);
        }
        // Restarts from the full interval and drops the overshoot, even when there was no body to
        // kick.
        addForceCD = kKickInterval;
    }
    addForceCD -= elapseSeconds;
}

} // namespace Game::Car
