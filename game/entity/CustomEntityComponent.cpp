#include "game/entity/CustomEntityComponent.h"

#include "platform/app/ComponentRegistry.h"
#include "platform/app/EntityEvents.h"
#include "platform/app/EventComponent.h"
#include "platform/app/ReferencePool.h"

namespace Game::Entity {

CustomEntityComponent::CustomEntityComponent() { SetEntityHelper(&helper); }

CustomEntityComponent::~CustomEntityComponent() { fw::ComponentRegistry::Unregister(this); }

void CustomEntityComponent::Awake() {
    fw::EntityComponent::Awake();
    fw::ComponentRegistry::Register(this);
}

void CustomEntityComponent::OnDestroy() {
    fw::ComponentRegistry::Unregister(this);
    fw::EntityComponent::OnDestroy();
}

void CustomEntityComponent::OnShowEntitySuccess(fw::Entity* entity, float duration,
                                                const fw::UserData& userData) {
    auto* e = fw::ReferencePool::Acquire<fw::ShowEntitySuccessEventArgs>();
    e->entity = entity;
    e->duration = duration;
    e->userData = userData;
    if (auto* events = fw::ComponentRegistry::Get<fw::EventComponent>())
        events->FireNow(this, e);
    else
        fw::ReferencePool::Release(e);
}

} // namespace Game::Entity
