/*
 * Turns the car's trigger-enter events into velocity changes. OnTriggerEvent unpacks the collider
 * and OnTriggerEnter sorts it by layer, then tag; an accepted trampoline goes through Bounce,
 * which also leaves a timed record. IsIgnored checks those records to refuse repeat bounces, and
 * OnEntityUpdate ages them out. The subscription lasts from attach to detach.
 */
#include "game/track/CarTrampolineHandler.h"

#include "game/core/Framework.h"
#include "game/core/UniqueIdGenerator.h"
#include "game/entity/OnCarBounceEventArgs.h"
#include "game/entity/OnCarTriggerEnterEventArgs.h"
#include "game/track/Trampoline.h"
#include "game/track/VelocitySetter.h"
#include "game/util/GameLayer.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace Game::Car {

using GameEvent::OnCarTriggerEnterEventArgs;

int CarTrampolineHandler::UniqueId() { return UniqueIdGenerator::Of<CarTrampolineHandler>(); }

void CarTrampolineHandler::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    trampolineUsedRecords.clear();
    // A handful of trampolines can be ignored at once; reserve so a bounce allocates nothing.
    trampolineUsedRecords.reserve(8);
    if (auto* events = Framework::EventComponent()) {
        events->Subscribe(OnCarTriggerEnterEventArgs::UniqueId(),
                          fw::GameEventHandler::Bind<&CarTrampolineHandler::OnTriggerEvent>(this));
        // Remembers that a handler was really registered, so detach does not unsubscribe one that
        // never was when the event component was missing at attach.
        subscribed = true;
    }
}

void CarTrampolineHandler::OnComponentDetach() {
    SpecificEntityComponentBase::OnComponentDetach();
    if (subscribed) {
        if (auto* events = Framework::EventComponent())
            events->Unsubscribe(OnCarTriggerEnterEventArgs::UniqueId(),
                                fw::GameEventHandler::Bind<&CarTrampolineHandler::OnTriggerEvent>(this));
        subscribed = false;
    }
    trampolineUsedRecords.clear();
}

void CarTrampolineHandler::OnTriggerEvent(const void*, fw::GameEventArgs& e) {
    if (const auto* trigger = OnCarTriggerEnterEventArgs::From(e)) OnTriggerEnter(trigger->Other.get());
}

void CarTrampolineHandler::OnTriggerEnter(physics::Collider* other) {
    if (!other) return;
    engine::GameObject* object = other->gameObject();
    // The layer is read from the collider's own object but the component is searched for up
    // through its parents, so a child collider can stand for the whole trampoline. Anything on
    // this layer ends here, even without a Trampoline, and never reaches the tag check.
    if (object->layer() == Utility::GameLayer::Trampoline) {
        if (Level::Trampoline* trampoline = object->GetComponentInParent<Level::Trampoline>()) {
            if (!IsIgnored(*trampoline)) Bounce(*trampoline);
        }
        return;
    }
    if (!object->CompareTag(Level::VelocitySetter::kTag)) return;
    const auto* setter = object->GetComponentInParent<Level::VelocitySetter>();
    const engine::Transform* director = setter ? setter->Director() : nullptr;
    physics::Rigidbody* body = specificOwner->Rigidbody();
    // Replaces the velocity outright, whatever the car's speed was. Setters keep no ignore record,
    // so each collider that enters applies it again.
    if (director && body) body->SetVelocity(director->forward() * setter->Speed());
}

bool CarTrampolineHandler::IsIgnored(const Level::Trampoline& trampoline) const {
    for (const auto& record : trampolineUsedRecords) {
        // Compares identity, so a bounce on one trampoline does not block a different one.
        if (record.trampoline.get() == &trampoline) return true;
    }
    return false;
}

void CarTrampolineHandler::Bounce(Level::Trampoline& trampoline) {
    if (physics::Rigidbody* body = specificOwner->Rigidbody()) {
        // Uses the full speed, fall included, and discards the old direction: a velocity of (0,
        // -6, 8) has speed 10, and a factor of 1.2 sends the car off at 12 along BounceDirection.
        const float speed = body->velocity().magnitude() * trampoline.SpeedAdjustFactor();
        body->SetVelocity(trampoline.BounceDirection() * speed);
    }
    trampoline.PlayBounceEffect();
    // The bounce's sound (one per accepted bounce, like the effect).
    if (auto* events = Framework::EventComponent())
        events->Fire(this, GameEvent::OnCarBounceEventArgs::Create());
    // Recorded even when the car has no body, since the effect has already played and must not
    // repeat within the ignore time.
    trampolineUsedRecords.push_back({engine::Ref<Level::Trampoline>(&trampoline), TrampolineIgnoreTime});
}

void CarTrampolineHandler::OnEntityUpdate(float elapseSeconds, float) {
    // Walks backwards so that erasing an entry shifts only those already visited. Testing before
    // the decrement ends the loop at index 0 without wrapping the unsigned counter.
    for (auto i = trampolineUsedRecords.size(); i-- > 0;) {
        auto& record = trampolineUsedRecords[i];
        record.ignoreTime -= elapseSeconds;
        // A record whose trampoline no longer exists goes early, whatever time it has left.
        if (record.ignoreTime <= 0.0f || !record.trampoline)
            trampolineUsedRecords.erase(trampolineUsedRecords.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

} // namespace Game::Car
