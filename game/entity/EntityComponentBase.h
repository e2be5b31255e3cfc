#pragma once

#include "platform/app/GameEventHandler.h"

namespace engine {
class Transform;
}
namespace fw {
class GameEventArgs;
}

namespace Game::Entity {

class GameEntityLogic;

namespace detail {
struct ComponentLife;
}

// A piece of an entity's behaviour, attached to and detached from a GameEntityLogic at run time as
// the race moves from stage to stage. It is a plain object, not a scene object: it lives in its
// owner's component list, receives the owner's per-frame update and, when it asks for them, the
// late update and the physics-step update.
//
// Ownership: the entity takes a component over in AddComponent and lets go of it when the component
// leaves the list (the walk after its removal, or the entity's hide): a component taken from the
// reference pool goes back there, any other one is deleted. Keep an EntityComponentRef, not a raw
// pointer, to a component you do not own.
//
// Every concrete class returns its class-wide ID from ID():
//     static int UniqueId() { return UniqueIdGenerator::Of<CarEngine>(); }
//     int ID() const override { return UniqueId(); }
// Overrides of OnComponentAttach / OnComponentDetach call the base first.
class EntityComponentBase {
public:
    EntityComponentBase() = default;
    EntityComponentBase(const EntityComponentBase&) = delete;
    EntityComponentBase& operator=(const EntityComponentBase&) = delete;
    virtual ~EntityComponentBase();

    // The component's key on its entity: an entity holds at most one component per class.
    virtual int ID() const = 0;
    virtual int Priority() const;
    virtual bool NeedLateUpdate() const { return false; }
    virtual bool NeedFixedUpdate() const { return false; }
    // The entity the component is attached to; null while detached.
    virtual GameEntityLogic* OwnerEntity() const { return ownerEntity_; }
    virtual void SetOwnerEntity(GameEntityLogic* owner) { ownerEntity_ = owner; }
    virtual void OnComponentAttach();
    virtual void OnComponentDetach();
    virtual void OnEntityUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    virtual void OnEntityLateUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    virtual void OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}

    // True while attached.
    bool Available() const { return available_; }
    // Set by whoever takes the component from the reference pool, so that it goes back there.
    bool IsCreatedFromReferencePool() const { return isCreatedFromReferencePool_; }
    void SetIsCreatedFromReferencePool(bool value) { isCreatedFromReferencePool_ = value; }

    // The owner's cached transform; null while detached.
    engine::Transform* OwnerTransform() const;
    void SetEntityLogic(GameEntityLogic* entityLogic) { SetOwnerEntity(entityLogic); }
    // Removes this component from its owner; only while attached.
    void RemoveSelf();

    // Forwarders to the owner; without an owner they do nothing (a component handed to
    // AddEntityComponent is then disposed, as an entity that is not shown would do).
    void AddEntityComponent(EntityComponentBase* component);
    void RemoveEntityComponent(EntityComponentBase* component);
    void RemoveEntityComponent(int componentID);
    bool IsEntityContainComponent(int componentID) const;
    EntityComponentBase* GetEntityComponent(int componentID) const;
    template <class T>
    T* GetEntityComponent(int componentID) const {
        return dynamic_cast<T*>(GetEntityComponent(componentID));
    }
    // The owner's private channel between its components (immediate delivery).
    void SubscribeInnerEvent(int eventId, const fw::GameEventHandler& handler);
    void UnSubscribeInnerEvent(int eventId, const fw::GameEventHandler& handler);
    void FireInnerEvent(const void* sender, fw::GameEventArgs* e);

    // Lets go of a component nobody holds any more: back to the reference pool when it came from
    // there, deleted otherwise. References to it read null from here on.
    static void Dispose(EntityComponentBase* component);
    // For owners that hold a component before an entity takes it over.
    struct Disposer {
        void operator()(EntityComponentBase* component) const { Dispose(component); }
    };

private:
    friend class GameEntityLogic;
    template <class T>
    friend class EntityComponentRef;

    detail::ComponentLife* AcquireLife() const;
    // Makes every reference read null; the next reference gets a fresh life.
    void ExpireReferences();

    GameEntityLogic* ownerEntity_ = nullptr;
    // The component list of the entity that holds the component, with its neighbours there. Set
    // from AddComponent until the node is dropped, which can be later than the removal.
    GameEntityLogic* listOwner_ = nullptr;
    EntityComponentBase* prev_ = nullptr;
    EntityComponentBase* next_ = nullptr;
    mutable detail::ComponentLife* life_ = nullptr;
    bool available_ = false;
    bool isCreatedFromReferencePool_ = false;
};

} // namespace Game::Entity
