/*
 * Turns a car's entry into a game event instead of changing the car's velocity here. TrackTrigger
 * filters the contacts and calls OnCarEnter, which fires the event.
 */
#include "game/track/VelocitySetter.h"

#include "game/core/Framework.h"
#include "game/entity/OnCarTriggerEnterEventArgs.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"

namespace Game::Level {

engine::Transform* VelocitySetter::Director() const { return director.get(); }
physics::BoxCollider* VelocitySetter::Collider() const { return collider.get(); }

void VelocitySetter::Visit(engine::FieldVisitor& v) {
    v.Field("Speed", speed);
    v.Field("Director", director);
    v.Field("collider", collider);
}

void VelocitySetter::OnCarEnter(physics::Collider*) {
    // The event carries the pad's collider, not the car's, so a pad without one has nothing to
    // announce and stays silent.
    physics::BoxCollider* own = collider.get();
    if (!own) return;
    if (auto* events = Framework::EventComponent()) {
        events->Fire(this,
                     GameEvent::OnCarTriggerEnterEventArgs::Create(engine::Ref<physics::Collider>(own)));
    }
}

} // namespace Game::Level
