#include "platform/app/EventComponent.h"

#include "platform/app/ComponentRegistry.h"
#include "platform/engine/Time.h"

namespace fw {

EventComponent::EventComponent() : pool_(EventPoolMode::AllowNoHandler | EventPoolMode::AllowMultiHandler) {}

EventComponent::~EventComponent() { ComponentRegistry::Unregister(this); }

void EventComponent::Awake() { ComponentRegistry::Register(this); }

void EventComponent::Update() { pool_.Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime()); }

// Queued events and subscriptions die with the framework object; the events go back to the pool.
void EventComponent::OnDestroy() {
    ComponentRegistry::Unregister(this);
    pool_.Shutdown();
}

} // namespace fw
