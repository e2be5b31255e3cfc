#pragma once

#include "game/core/SystemPriority.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace Game {

class SystemEntry;

// A game system: a long-lived service or a race-stage controller, held by the registry
// (SystemEntry) from its creation until it is removed. Concrete systems derive from System<T>,
// which supplies the class-wide ID and Get().
//
// Creation is one call, and nothing else registers a system:
//
//     auto* stage = SystemBase::Create<RaceDecelerationStageSystem>(args...);
//
// It runs, in this order: the constructor (field defaults, `available` true, `Priority` Common);
// registration with SystemEntry, which ends with OnEnable(), so OnEnable() already sees the
// defaults; then OnCreated(), the rest of the set-up (subscriptions to framework events go there).
// Constructors of concrete systems are private with `friend class Game::SystemBase;` so that a
// plain `new` cannot make an unregistered system.
class SystemBase {
public:
    virtual ~SystemBase() = default;
    SystemBase(const SystemBase&) = delete;
    SystemBase& operator=(const SystemBase&) = delete;

    virtual int ID() const = 0;
    virtual int Priority() const { return priority; }
    // Once per frame while registered, in priority and then registration order.
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);
    // Overrides call the base first.
    virtual void OnEnable();
    virtual void OnDisable();

    bool Available() const { return available; }
    // SystemEntry::RemoveSystem(ID()).
    void RemoveSelf();

    // Returns the new system, or null when it did not stay registered through its own set-up (it
    // removed itself, or shut the registry down, in OnEnable or OnCreated). Throws
    // std::logic_error "重复添加System. type <class>" when a system of T is registered and enabled
    // (the new object is dropped, the first stays), and when there is no registry.
    template <class T, class... Args>
    static T* Create(Args&&... args);

protected:
    SystemBase() = default;

    // The part of creation that follows registration and OnEnable(); skipped when the system is
    // no longer registered by then.
    virtual void OnCreated() {}

    // The registered system under `systemID`, or null (SystemEntry::GetSystem).
    static SystemBase* Find(int systemID);

    int priority = SystemPriority::Common;
    bool available = true;

private:
    friend class SystemEntry;

    // Hands the new system to the registry (SystemEntry::AddSystem).
    static SystemBase* Register(std::unique_ptr<SystemBase> system);

    // The registry's update list runs through the systems themselves, so that registering costs
    // no list node and the pass touches nothing but the systems. Each system owns its successor;
    // the registry unlinks a system before it deletes it.
    SystemBase* prevInList = nullptr;
    std::unique_ptr<SystemBase> nextInList;
};

template <class T, class... Args>
T* SystemBase::Create(Args&&... args) {
    static_assert(std::is_base_of_v<SystemBase, T>, "Create makes systems");
    // A public constructor would let code make a system that is never registered (and whose Get()
    // answers null), so every concrete system keeps its constructors private.
    static_assert(!std::is_constructible_v<T, Args&&...>,
                  "give the system private constructors and `friend class Game::SystemBase;`");
    std::unique_ptr<T> system(new T(std::forward<Args>(args)...));
    return static_cast<T*>(Register(std::move(system)));
}

} // namespace Game
