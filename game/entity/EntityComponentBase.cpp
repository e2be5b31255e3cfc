#include "game/entity/EntityComponentBase.h"

#include "game/entity/EntityComponentPriority.h"
#include "game/entity/EntityComponentRef.h"
#include "game/entity/GameEntityLogic.h"
#include "platform/app/IReference.h"
#include "platform/app/ReferencePool.h"

namespace Game::Entity {

EntityComponentBase::~EntityComponentBase() { ExpireReferences(); }

int EntityComponentBase::Priority() const { return EntityComponentPriority::Common; }

void EntityComponentBase::OnComponentAttach() { available_ = true; }

void EntityComponentBase::OnComponentDetach() { available_ = false; }

engine::Transform* EntityComponentBase::OwnerTransform() const {
    GameEntityLogic* owner = OwnerEntity();
    return owner ? owner->CachedTransform() : nullptr;
}

void EntityComponentBase::RemoveSelf() {
    GameEntityLogic* owner = OwnerEntity();
    if (available_ && owner) owner->RemoveComponent(this);
}

void EntityComponentBase::AddEntityComponent(EntityComponentBase* component) {
    if (GameEntityLogic* owner = OwnerEntity())
        owner->AddComponent(component);
    else if (component)
        Dispose(component);
}

void EntityComponentBase::RemoveEntityComponent(EntityComponentBase* component) {
    if (GameEntityLogic* owner = OwnerEntity()) owner->RemoveComponent(component);
}

void EntityComponentBase::RemoveEntityComponent(int componentID) {
    if (GameEntityLogic* owner = OwnerEntity()) owner->RemoveComponent(componentID);
}

bool EntityComponentBase::IsEntityContainComponent(int componentID) const {
    GameEntityLogic* owner = OwnerEntity();
    return owner && owner->ContainComponent(componentID);
}

EntityComponentBase* EntityComponentBase::GetEntityComponent(int componentID) const {
    GameEntityLogic* owner = OwnerEntity();
    return owner ? owner->GetComponent(componentID) : nullptr;
}

void EntityComponentBase::SubscribeInnerEvent(int eventId, const fw::GameEventHandler& handler) {
    if (GameEntityLogic* owner = OwnerEntity()) owner->SubscribeEntityInnerEvent(eventId, handler);
}

void EntityComponentBase::UnSubscribeInnerEvent(int eventId, const fw::GameEventHandler& handler) {
    if (GameEntityLogic* owner = OwnerEntity()) owner->UnSubscribeEntityInnerEvent(eventId, handler);
}

void EntityComponentBase::FireInnerEvent(const void* sender, fw::GameEventArgs* e) {
    if (GameEntityLogic* owner = OwnerEntity())
        owner->FireComponentInnerEvent(sender, e);
    else if (e)
        fw::ReferencePool::Release(e);
}

void EntityComponentBase::Dispose(EntityComponentBase* component) {
    if (!component) return;
    component->ExpireReferences();
    if (component->isCreatedFromReferencePool_) {
        if (auto* reference = dynamic_cast<fw::IReference*>(component)) {
            fw::ReferencePool::Release(reference);
            return;
        }
    }
    delete component;
}

detail::ComponentLife* EntityComponentBase::AcquireLife() const {
    if (!life_) life_ = new detail::ComponentLife();
    ++life_->refs;
    return life_;
}

void EntityComponentBase::ExpireReferences() {
    if (!life_) return;
    life_->alive = false;
    if (--life_->refs == 0) delete life_;
    life_ = nullptr;
}

} // namespace Game::Entity
