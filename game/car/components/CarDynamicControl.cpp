/*
 * Gives the car's body an upward kick in answer to a shift event. Attaching subscribes to the
 * event and detaching unsubscribes, so the handler is reachable just between the two. The kick is
 * applied inside the handler, at the moment the event is delivered, not in a physics step.
 */
#include "game/car/components/CarDynamicControl.h"

#include "game/car/setting/CarSetting.h"
#include "game/core/Framework.h"
#include "game/core/UniqueIdGenerator.h"
#include "game/entity/OnPlayerShiftEventArgs.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace Game::Car {

using GameEvent::OnPlayerShiftEventArgs;

int CarDynamicControl::UniqueId() { return UniqueIdGenerator::Of<CarDynamicControl>(); }

void CarDynamicControl::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    if (auto* events = Framework::EventComponent())
        events->Subscribe(OnPlayerShiftEventArgs::UniqueId(),
                          fw::GameEventHandler::Bind<&CarDynamicControl::OnPlayerShift>(this));
}

void CarDynamicControl::OnComponentDetach() {
    SpecificEntityComponentBase::OnComponentDetach();
    // Must name the same event ID and the same bound method as the subscription, or the event
    // component would keep a handler pointing at a detached component.
    if (auto* events = Framework::EventComponent())
        events->Unsubscribe(OnPlayerShiftEventArgs::UniqueId(),
                            fw::GameEventHandler::Bind<&CarDynamicControl::OnPlayerShift>(this));
}

void CarDynamicControl::OnPlayerShift(const void*, fw::GameEventArgs& e) {
    const auto* shift = OnPlayerShiftEventArgs::From(e);
    if (!shift || shift->ShiftType != ShiftType::Perfect || !specificOwner) return;
    physics::Rigidbody* body = specificOwner->Rigidbody();
    if (!body) return;
    const engine::Transform* point = specificOwner->FrontForcePoint();
    // At the front point the kick also pitches the nose up. The fallback, the centre of mass,
    // lifts the car without turning it.
    const math::Vector3 at = point ? point->position() : body->worldCenterOfMass();
    // VelocityChange leaves mass out: an upForce of 2 means 2 m/s for a light or a heavy car.
    body->AddForceAtPosition(math::Vector3::up * specificOwner->CarSetting().DynamicControl().UpForce(), at,
                             physics::ForceMode::VelocityChange);
}

} // namespace Game::Car
