#include "game/entity/EntitySystem.h"

#include <algorithm>

#include "game/core/AssetPathUtility.h"
#include "game/core/Framework.h"
#include "game/entity/CustomEntityComponent.h"
#include "game/entity/GameEntityLogic.h"
#include "platform/app/Entity.h"
#include "platform/app/EntityEvents.h"
#include "platform/app/EventComponent.h"
#include "platform/app/ReferencePool.h"

namespace Game::Entity {

namespace {

using Handler = fw::GameEventHandler;

EntitySystem::ShowEntityCallbacks* RecordOf(fw::UserData& userData) {
    auto* record = std::any_cast<EntitySystem::ShowEntityCallbacks*>(&userData);
    return record ? *record : nullptr;
}

} // namespace

void EntitySystem::OnCreated() { Subscribe(true); }

void EntitySystem::OnDisable() {
    SystemBase::OnDisable();
    Subscribe(false);
    // Nothing will answer these any more.
    for (ShowEntityCallbacks* callbacks : pending)
        fw::ReferencePool::Release(callbacks);
    pending.clear();
}

void EntitySystem::Forget(ShowEntityCallbacks* callbacks) {
    std::erase(pending, callbacks);
    fw::ReferencePool::Release(callbacks);
}

void EntitySystem::Subscribe(bool on) {
    fw::EventComponent* events = Framework::EventComponent();
    if (!events || subscribed == on) return;
    subscribed = on;
    const Handler success = Handler::Bind<&EntitySystem::OnShowSuccess>(this);
    const Handler failure = Handler::Bind<&EntitySystem::OnShowFailure>(this);
    if (on) {
        events->Subscribe(fw::ShowEntitySuccessEventArgs::EventId, success);
        events->Subscribe(fw::ShowEntityFailureEventArgs::EventId, failure);
    } else {
        events->Unsubscribe(fw::ShowEntitySuccessEventArgs::EventId, success);
        events->Unsubscribe(fw::ShowEntityFailureEventArgs::EventId, failure);
    }
}

int EntitySystem::ShowEntity(std::string_view entityAssetPath, std::string_view groupName,
                             std::function<void(GameEntityLogic*)> onShowComplete,
                             std::function<void()> onShowFailure) {
    CustomEntityComponent* entities = Framework::EntityComponent();
    if (!entities) return -1;
    auto* callbacks = fw::ReferencePool::Acquire<ShowEntityCallbacks>();
    callbacks->onShowComplete = std::move(onShowComplete);
    callbacks->onShowFailure = std::move(onShowFailure);
    const int id = ++entityId;
    callbacks->entityId = id;
    try {
        entities->ShowEntity(id, nullptr, AssetPathUtility::GetEntityAssetPath(entityAssetPath), groupName, 1,
                             callbacks);
    } catch (...) {
        // Refused at once (an unknown group, an ID in use): the record goes back, the caller sees
        // the framework's exception.
        fw::ReferencePool::Release(callbacks);
        throw;
    }
    pending.push_back(callbacks);
    return id;
}

bool EntitySystem::IsEntityLoading(int id) const {
    CustomEntityComponent* entities = Framework::EntityComponent();
    return entities && entities->IsLoadingEntity(id);
}

void EntitySystem::HideEntity(GameEntityLogic* entityLogic) {
    if (!entityLogic || !entityLogic->Entity()) return;
    HideEntity(entityLogic->Entity()->Id());
}

void EntitySystem::HideEntity(int id) {
    if (id <= 0) return;
    CustomEntityComponent* entities = Framework::EntityComponent();
    if (!entities) return;
    if (entities->IsLoadingEntity(id)) {
        // Stopping a load: the framework drops it without an answer.
        auto it = std::find_if(pending.begin(), pending.end(),
                               [id](const ShowEntityCallbacks* c) { return c->entityId == id; });
        if (it != pending.end()) Forget(*it);
    }
    entities->HideEntity(id);
}

void EntitySystem::OnShowSuccess(const void*, fw::GameEventArgs& e) {
    auto& args = static_cast<fw::ShowEntitySuccessEventArgs&>(e);
    ShowEntityCallbacks* callbacks = RecordOf(args.userData);
    if (!callbacks) return;
    auto complete = std::move(callbacks->onShowComplete);
    Forget(callbacks);
    if (complete) complete(args.entity ? dynamic_cast<GameEntityLogic*>(args.entity->Logic()) : nullptr);
}

void EntitySystem::OnShowFailure(const void*, fw::GameEventArgs& e) {
    auto& args = static_cast<fw::ShowEntityFailureEventArgs&>(e);
    ShowEntityCallbacks* callbacks = RecordOf(args.userData);
    if (!callbacks) return;
    auto failure = std::move(callbacks->onShowFailure);
    Forget(callbacks);
    if (failure) failure();
}

} // namespace Game::Entity
