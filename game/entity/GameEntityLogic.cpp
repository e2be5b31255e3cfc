/*
 * Keeps an entity's components in a linked list sorted by priority, with a separate ID table for
 * lookups. Attaching fills both; removing detaches the component and erases its table entry, but
 * leaves the node linked until a walk unlinks and disposes it, so callbacks can change the set
 * while a walk is running. The per-frame update walks the list, then brings the entity's
 * membership of the late and fixed passes in line with what its components need. Hiding empties
 * everything at once, and objects released during a walk wait until that walk ends.
 */
#include "game/entity/GameEntityLogic.h"

#include "game/core/Framework.h"
#include "game/entity/EntityComponentBase.h"
#include "platform/app/TypeName.h"
#include "platform/engine/Transform.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace Game::Entity {

namespace {
// Components per entity that the containers are sized for up front.
constexpr std::size_t kTypicalComponentCount = 16;
} // namespace

GameEntityLogic::GameEntityLogic()
    : componentEventPool(fw::EventPoolMode::AllowNoHandler | fw::EventPoolMode::AllowMultiHandler) {}

// The logic object is going away with its scene object: its components go with it, without detach
// calls (the derived logic they would call into is already destroyed), and Framework's passes must
// not reach it any more.
GameEntityLogic::~GameEntityLogic() {
    // The two flags tell which sets still hold this object, so a set it never joined is not
    // touched.
    try {
        if (lateUpdateEnabled) Framework::RemoveLateUpdateEntity(this);
        if (fixedUpdateEnabled) Framework::RemoveFixedUpdateEntity(this);
    } catch (...) {
        // The flags mirror the sets, so this cannot happen; a destructor must not throw anyway.
    }
    // The successor is read first because the loop clears the links before disposing. Owner fields
    // are reset directly, since SetOwnerEntity would be a call into the component.
    for (EntityComponentBase* c = head; c;) {
        EntityComponentBase* next = c->next_;
        c->listOwner_ = nullptr;
        c->prev_ = c->next_ = nullptr;
        c->ownerEntity_ = nullptr;
        c->available_ = false;
        EntityComponentBase::Dispose(c);
        c = next;
    }
    head = tail = nullptr;
    // These components were already taken out of the list when they were released, so the loop
    // above has not disposed them.
    for (EntityComponentBase* c : pendingRelease)
        EntityComponentBase::Dispose(c);
    pendingRelease.clear();
    componentDic.clear();
}

// ---- the component list ----

void GameEntityLogic::AddComponent(EntityComponentBase* component) {
    if (!component) return;
    // Runs on the first attach attempt, even one that is refused below. Until then the lookups,
    // removals and walks return early.
    if (!componentContentInit) {
        componentDic.reserve(kTypicalComponentCount);
        componentContentInit = true;
    }
    // A removed component whose node still awaits the next walk also counts as held. It is not
    // disposed here, because the list that holds it will do that.
    if (component->listOwner_) {
        throw std::invalid_argument("Component " + fw::TypeName::Full(typeid(*component)) +
                                    " is still held by entity " + component->listOwner_->Name());
    }
    if (!Available()) {
        EntityComponentBase::Dispose(component);
        return;
    }
    const int id = component->ID();
    // A removed component has no table entry any more, so a replacement with the same ID is
    // accepted while the old node is still linked.
    if (Find(id)) {
        EntityComponentBase::Dispose(component);
        throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                    std::to_string(id));
    }
    // The owner goes in first: a typed component refuses an entity of the wrong class, and then
    // nothing has changed yet.
    try {
        component->SetOwnerEntity(this);
    } catch (...) {
        EntityComponentBase::Dispose(component);
        throw;
    }
    // List and table are filled before the attach callback, so a removal made inside that callback
    // finds the component.
    Link(component);
    componentDic.emplace_back(id, component);
    component->OnComponentAttach();
    componentListChanged = true;
}

void GameEntityLogic::Link(EntityComponentBase* component) {
    component->listOwner_ = this;
    const int priority = component->Priority();
    EntityComponentBase* before = head;
    // Lower priorities run first, and equal ones keep their attach order because the scan passes
    // them. With 1, 5, 5, 9 in the list, a new 5 stops at 9 and lands behind both existing 5s.
    while (before && before->Priority() <= priority)
        before = before->next_;
    if (!before) {
        component->prev_ = tail;
        component->next_ = nullptr;
        (tail ? tail->next_ : head) = component;
        tail = component;
    } else {
        component->next_ = before;
        component->prev_ = before->prev_;
        (before->prev_ ? before->prev_->next_ : head) = component;
        before->prev_ = component;
    }
    ++nodeCount;
}

// A missing neighbour means the node was at an end of the list, so head or tail is moved instead
// of a neighbour's link.
void GameEntityLogic::Unlink(EntityComponentBase* component) {
    (component->prev_ ? component->prev_->next_ : head) = component->next_;
    (component->next_ ? component->next_->prev_ : tail) = component->prev_;
    component->prev_ = component->next_ = nullptr;
    component->listOwner_ = nullptr;
    --nodeCount;
}

void GameEntityLogic::Forget(EntityComponentBase* component) {
    // Matches the object, not its ID. When a walk drops a removed node, a replacement with the
    // same ID may already be in the table, and its entry must survive. Finding nothing is normal,
    // as RemoveComponent has already erased the entry.
    auto it = std::find_if(componentDic.begin(), componentDic.end(),
                           [component](const auto& entry) { return entry.second == component; });
    if (it != componentDic.end()) componentDic.erase(it);
}

EntityComponentBase* GameEntityLogic::Find(int componentID) const {
    for (const auto& entry : componentDic) {
        if (entry.first == componentID) return entry.second;
    }
    return nullptr;
}

void GameEntityLogic::Release(EntityComponentBase* component) {
    // The component being let go may be the one whose callback is running, and the walk still
    // reads its next_ after that callback returns, so the object has to outlive the call.
    if (walking)
        pendingRelease.push_back(component);
    else
        EntityComponentBase::Dispose(component);
}

void GameEntityLogic::RemoveComponent(EntityComponentBase* component) {
    if (!component || !Available() || !componentContentInit) return;
    if (Find(component->ID()) != component) return;
    RemoveComponent(component->ID());
}

void GameEntityLogic::RemoveComponent(int componentID) {
    if (!Available() || !componentContentInit) return;
    EntityComponentBase* component = Find(componentID);
    if (!component) return;
    // The callback runs while the owner is still set and the table entry still exists, so it can
    // reach the entity and its siblings. Clearing the owner comes after; the node stays linked for
    // the next walk to drop.
    component->OnComponentDetach();
    component->SetOwnerEntity(nullptr);
    Forget(component);
}

bool GameEntityLogic::ContainComponent(int componentID) const {
    if (!componentContentInit) return false;
    EntityComponentBase* component = Find(componentID);
    return component && component->Available();
}

EntityComponentBase* GameEntityLogic::GetComponent(int componentID) const {
    if (!componentContentInit) return nullptr;
    EntityComponentBase* component = Find(componentID);
    // An entry whose component is not available reads as absent, the same answer ContainComponent
    // gives.
    return component && component->Available() ? component : nullptr;
}

void GameEntityLogic::RemoveAllComponents() {
    if (componentContentInit) {
        // With the table empty, a detach callback that removes a sibling by ID finds nothing, so
        // the sibling is detached once, by the loop below.
        componentDic.clear();
        // Take the whole chain first: detach callbacks then see an empty list, and a walk in
        // progress stops after the component it is calling (its node loses its successor).
        EntityComponentBase* chain = head;
        head = tail = nullptr;
        nodeCount = 0;
        for (EntityComponentBase* c = chain; c;) {
            EntityComponentBase* next = c->next_;
            c->prev_ = c->next_ = nullptr;
            c->listOwner_ = nullptr;
            // Components removed earlier may still be in the chain waiting for a walk. They had
            // their detach call then and are only released here.
            if (c->Available()) {
                c->OnComponentDetach();
                c->SetOwnerEntity(nullptr);
            }
            Release(c);
            c = next;
        }
        componentEventPool.Clear();
    }
    // Done at once instead of waiting for a refresh, because a hidden entity may get no further
    // per-frame update to leave the sets in.
    if (lateUpdateEnabled) {
        Framework::RemoveLateUpdateEntity(this);
        lateUpdateEnabled = false;
    }
    if (fixedUpdateEnabled) {
        Framework::RemoveFixedUpdateEntity(this);
        fixedUpdateEnabled = false;
    }
}

void GameEntityLogic::RemoveAllComponentsExcept(std::span<const int> exceptComponentIds) {
    if (!componentContentInit) return;
    // Components attached by the detach calls are not part of this sweep.
    EntityComponentBase* last = tail;
    for (EntityComponentBase* c = head; c;) {
        // Removal leaves nodes linked, so the saved successor stays valid after the detach call.
        EntityComponentBase* next = c == last ? nullptr : c->next_;
        if (c->Available() && std::find(exceptComponentIds.begin(), exceptComponentIds.end(), c->ID()) ==
                                  exceptComponentIds.end()) {
            RemoveComponent(c);
        }
        c = next;
    }
}

int GameEntityLogic::ComponentCompare(const EntityComponentBase& x, const EntityComponentBase& y) {
    // Positive when y has the higher priority: x = 2 and y = 5 give 3, placing y first. Link does
    // not use this; the list itself runs in ascending order.
    return y.Priority() - x.Priority();
}

// ---- the inner channel ----

void GameEntityLogic::SubscribeEntityInnerEvent(int eventId, const fw::GameEventHandler& handler) {
    componentEventPool.Subscribe(eventId, handler);
}

void GameEntityLogic::UnSubscribeEntityInnerEvent(int eventId, const fw::GameEventHandler& handler) {
    componentEventPool.Unsubscribe(eventId, handler);
}

void GameEntityLogic::FireComponentInnerEvent(const void* sender, fw::GameEventArgs* e) {
    componentEventPool.FireNow(sender, e);
}

void GameEntityLogic::ReleaseAllNativeArray() {
    if (nativeArrayPool) nativeArrayPool->ReleaseAll();
}

// ---- the walks ----

void GameEntityLogic::CallUpdate(EntityComponentBase& component, float elapseSeconds,
                                 float realElapseSeconds) {
    component.OnEntityUpdate(elapseSeconds, realElapseSeconds);
}

void GameEntityLogic::CallLateUpdate(EntityComponentBase& component, float elapseSeconds,
                                     float realElapseSeconds) {
    // The pass visits the entity as soon as one component needs it, so each component is asked
    // again here.
    if (component.NeedLateUpdate()) component.OnEntityLateUpdate(elapseSeconds, realElapseSeconds);
}

void GameEntityLogic::CallFixedUpdate(EntityComponentBase& component, float elapseSeconds,
                                      float realElapseSeconds) {
    if (component.NeedFixedUpdate()) component.OnEntityFixedUpdate(elapseSeconds, realElapseSeconds);
}

bool GameEntityLogic::LoopRunningComponentLinkList(ComponentCall call, float elapseSeconds,
                                                   float realElapseSeconds) {
    // Walks do not nest: the three kinds run from different phases of the frame.
    if (walking) throw std::logic_error("Component walk of entity " + Name() + " started inside another one");
    // The destructor also runs when a component call throws, so the entity is not left marked as
    // walking. The flag drops before the disposals, so a Release made during them disposes
    // directly and does not grow the vector being iterated.
    struct WalkScope {
        GameEntityLogic& entity;
        explicit WalkScope(GameEntityLogic& e) : entity(e) { entity.walking = true; }
        ~WalkScope() {
            entity.walking = false;
            for (EntityComponentBase* c : entity.pendingRelease)
                EntityComponentBase::Dispose(c);
            entity.pendingRelease.clear();
        }
    } scope(*this);

    bool dropped = false;
    for (EntityComponentBase* node = head; node;) {
        if (node->Available()) {
            call(*node, elapseSeconds, realElapseSeconds);
            // Read after the call: a component attached behind this one runs in this walk. When the
            // call emptied the list (the entity was hidden), the unlinked node has no successor.
            node = node->next_;
        } else {
            dropped = true;
            EntityComponentBase* next = node->next_;
            Unlink(node);
            Forget(node);
            // Disposed directly although a walk is running: the node is unlinked and no component
            // call of this walk is in progress at this point.
            EntityComponentBase::Dispose(node);
            node = next;
        }
    }
    return dropped;
}

void GameEntityLogic::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    fw::EntityLogic::OnUpdate(elapseSeconds, realElapseSeconds);
    if (componentContentInit && Available()) {
        if (LoopRunningComponentLinkList(&CallUpdate, elapseSeconds, realElapseSeconds))
            componentListChanged = true;
    }
    // Follows the walk so that nodes dropped in it count in this same update. Drops made by the
    // late or fixed pass only set the flag and are picked up here on the next update.
    if (componentListChanged) RefreshUpdateSets();
    componentListChanged = false;
}

void GameEntityLogic::RefreshUpdateSets() {
    bool needLate = false;
    bool needFixed = false;
    for (EntityComponentBase* c = head; c && !(needLate && needFixed); c = c->next_) {
        // A component removed after the walk had passed it is still linked. Counting it would keep
        // the entity in a set for work that is gone.
        if (!c->Available()) continue;
        if (!needLate && c->NeedLateUpdate()) needLate = true;
        if (!needFixed && c->NeedFixedUpdate()) needFixed = true;
    }
    SyncMembership(needLate, lateUpdateEnabled, &Framework::AddLateUpdateEntity,
                   &Framework::RemoveLateUpdateEntity);
    SyncMembership(needFixed, fixedUpdateEnabled, &Framework::AddFixedUpdateEntity,
                   &Framework::RemoveFixedUpdateEntity);
}

void GameEntityLogic::SyncMembership(bool need, bool& enabled, SetChange add, SetChange remove) {
    // Acting only on a difference keeps the flag equal to real membership, which the destructor
    // and RemoveAllComponents rely on.
    if (need == enabled) return;
    enabled = need;
    (need ? add : remove)(this);
}

void GameEntityLogic::OnLateUpdate(float elapseSeconds, float realElapseSeconds) {
    RunPass(&CallLateUpdate, elapseSeconds, realElapseSeconds);
}

void GameEntityLogic::OnFixedUpdate(float elapseSeconds, float realElapseSeconds) {
    RunPass(&CallFixedUpdate, elapseSeconds, realElapseSeconds);
}

// Membership of the sets is left to the next per-frame update.
void GameEntityLogic::RunPass(ComponentCall call, float elapseSeconds, float realElapseSeconds) {
    if (!Available() || !componentContentInit) return;
    if (LoopRunningComponentLinkList(call, elapseSeconds, realElapseSeconds)) componentListChanged = true;
}

// ---- hiding ----

void GameEntityLogic::OnHide(bool isShutdown, const fw::UserData& /*userData*/) {
    if (isShutdown) {
        ReleaseAllNativeArray();
        return;
    }
    SetVisible(false);
    // Must precede RemoveAllComponents: a component that a detach callback tries to attach is then
    // disposed by AddComponent and does not end up on a hidden entity.
    SetAvailable(false);
    CachedTransform()->SetParent(OriginalTransform());
    RemoveAllComponents();
    // RemoveAllComponents clears the pool only if a component was ever offered; this also drops
    // subscriptions made on an entity without any.
    componentEventPool.Clear();
}

} // namespace Game::Entity
