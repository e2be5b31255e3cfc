/*
 * Turns the airborne car about its pitch axis and adds spin when it hits something. The physics
 * step picks the torque, and a thrust if NO2 is on, from the state of the NO2 consumer on the same
 * car. Collisions arrive separately through the event component and change the angular velocity
 * directly. Both paths use the same MaxAngularSpeed setting, the step as a cap and the collision
 * as a condition.
 */
#include "game/car/components/CarForceInAir.h"

#include "game/car/components/CarNo2Consumer.h"
#include "game/car/setting/CarSetting.h"
#include "game/core/Framework.h"
#include "game/core/UniqueIdGenerator.h"
#include "game/entity/OnCarCollisionEnterEventArgs.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"

namespace Game::Car {

using GameEvent::OnCarCollisionEnterEventArgs;
using math::Vector3;

int CarForceInAir::UniqueId() { return UniqueIdGenerator::Of<CarForceInAir>(); }

void CarForceInAir::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    // Instances are reused from the pool, so the time of an earlier use must not hold back this
    // one.
    lastAngularVelocityIncreaseTime = 0.0f;
    if (auto* events = Framework::EventComponent())
        events->Subscribe(OnCarCollisionEnterEventArgs::UniqueId(),
                          fw::GameEventHandler::Bind<&CarForceInAir::OnCollisionEvent>(this));
}

void CarForceInAir::OnComponentDetach() {
    SpecificEntityComponentBase::OnComponentDetach();
    if (auto* events = Framework::EventComponent())
        events->Unsubscribe(OnCarCollisionEnterEventArgs::UniqueId(),
                            fw::GameEventHandler::Bind<&CarForceInAir::OnCollisionEvent>(this));
}

void CarForceInAir::OnEntityFixedUpdate(float, float) {
    const auto* consumer = GetEntityComponent<CarNo2Consumer>(CarNo2Consumer::UniqueId());
    physics::Rigidbody* body = specificOwner->Rigidbody();
    if (!consumer || !body) return;
    const Setting::CarSetting& setting = specificOwner->CarSetting();
    const auto& control = setting.DynamicControl();
    float torque = control.RotForceInAirNormal();
    if (consumer->IsNO2On()) {
        torque = control.NO2RotForceInAir();
        // Without a thrust transform the NO2 torque still applies, and just the push is left out.
        if (const engine::Transform* thrust = specificOwner->No2ForceDirection()) {
            body->AddForceAtPosition(thrust->forward() * setting.No2Property().No2InAirAccelerationForce(),
                                     thrust->position(), physics::ForceMode::Acceleration);
        }
    }
    const Vector3 omega = body->angularVelocity();
    const float maxSpeed = control.MaxAngularSpeed();
    // Scales the spin down and keeps its axis. The cap comes before the torque, so what this
    // step's torque adds is trimmed in the next step.
    if (omega.magnitude() > maxSpeed) body->SetAngularVelocity(omega.normalized() * maxSpeed);
    body->AddTorque(Vector3::right * torque);
}

void CarForceInAir::OnCollisionEvent(const void*, fw::GameEventArgs& e) {
    if (OnCarCollisionEnterEventArgs::From(e)) OnCarCollisionEnter();
}

void CarForceInAir::OnCarCollisionEnter() {
    physics::Rigidbody* body = specificOwner ? specificOwner->Rigidbody() : nullptr;
    if (!body) return;
    const auto& control = specificOwner->CarSetting().DynamicControl();
    const float now = engine::Time::time();
    // With an interval of 0.5 s, hits at 10.0, 10.3 and 10.6 s pass, fail and pass. The stored
    // time starts at 0, so game time itself must exceed the interval before the first hit counts.
    if (!(now - lastAngularVelocityIncreaseTime > control.CollisionAngularVelocityIncreaseIntervalTime()))
        return;
    // Stamped before the spin check, so a hit turned down for spinning too fast also starts a new
    // interval.
    lastAngularVelocityIncreaseTime = now;
    if (body->angularVelocity().magnitude() > control.MaxAngularSpeed()) return;
    const Vector3 velocity = body->velocity();
    // For a car moving along +z this is world right, the same axis as the air torque. The steeper
    // the flight, the shorter the axis and the weaker the spin.
    const Vector3 axis = Vector3::Cross(Vector3::up, velocity.normalized());
    // With speeds of 10 and 30 as the limits, 20 gives 0.5, so half the maximum increase is added;
    // below 10 nothing is.
    const float k = math::Mathf::Clamp01(math::Mathf::InverseLerp(
        control.CollisionAngularVelocityMaxIncreaseCorrespondMinSpeed(),
        control.CollisionAngularVelocityMaxIncreaseCorrespondMaxSpeed(), velocity.magnitude()));
    body->SetAngularVelocity(body->angularVelocity() +
                             axis * (control.CollisionAngularVelocityIncreaseMaxSpeed() * k));
}

} // namespace Game::Car
