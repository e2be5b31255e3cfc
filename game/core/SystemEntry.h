#pragma once

#include "platform/engine/Behaviour.h"

#include <memory>
#include <vector>

namespace Game {

class SystemBase;

// The system registry: a behaviour on a scene object of the launch scene (one instance). It owns
// every system from its creation until the update pass after its removal, updates the enabled ones
// once per frame in priority order, and shuts them all down when its scene object is disabled or
// destroyed.
//
// Systems are registered only through SystemBase::Create. Removing a system is O(1) and safe at
// any moment, also from inside the removed system's own OnEnable, OnUpdate or OnDisable, and so is
// shutting the registry down or destroying it from there. One rule makes it so: while the registry
// is calling into a system, no system is deleted. A removed system stays linked until the next
// update pass reaches it; unlinked and shut-down systems are deleted once the registry's last call
// into system code has returned.
class SystemEntry final : public engine::Behaviour {
public:
    SystemEntry();
    SystemEntry(const SystemEntry&) = delete; // owns the systems: never cloned with its object
    ~SystemEntry() override;

    // The live registry, or null.
    static SystemEntry* Instance() { return instance; }

    // When the system of that ID is registered and enabled: its OnDisable(), then it leaves the
    // map. Otherwise nothing happens.
    static void RemoveSystem(int systemID);
    static void RemoveSystem(SystemBase* system);
    // Null when there is no live registry or ContainSystem(systemID) is false.
    static SystemBase* GetSystem(int systemID);
    // The ID is registered and that system is available.
    static bool ContainSystem(int systemID);
    // Kept for the editor's registry view; there is nothing to refresh here.
    static void RefreshSystemNames() {}

    // One update pass: OnUpdate of every available system from the head of the list, each
    // successor read after the call returns (so a system created during the pass runs in it),
    // unlinking the nodes of removed systems on the way (deleted when the pass ends). Passes do not
    // nest. Update() runs it with the frame times; benchmarks call it directly.
    void UpdateSystems(float elapseSeconds, float realElapseSeconds);

    // Systems still linked, including removed ones whose node the next pass drops.
    int LinkedSystemCount() const;
    // The IDs of the available systems in the order the next pass updates them (for the
    // registry view and for checks of the start-up order).
    std::vector<int> UpdateOrder() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class SystemBase;

    // Registers and sets up: rejects a duplicate ID (message "重复添加System. type " + class name)
    // before changing anything; inserts before the first system of strictly greater priority;
    // then the system's OnEnable() and, if it is still available, its OnCreated(). A system that
    // removed itself while being enabled (the restart request does all its work in OnEnable) gets
    // no further set-up: subscriptions made then would outlive it. Returns the system when it is
    // still available after its set-up, else null.
    static SystemBase* AddSystem(std::unique_ptr<SystemBase> system);

    // Time scale back to 1; unless the application is quitting, OnDisable() of every available
    // system in ID order, then the map and the list are emptied.
    void Shutdown();

    // On the stack while the registry calls into a system (OnEnable, OnUpdate, OnDisable); scopes
    // nest. No system is deleted while one is open: the closing of the outermost scope deletes the
    // retired systems. When the registry is destroyed inside a scope, every open scope learns it
    // (`entry` becomes null) and the outermost takes the systems and deletes them as it closes.
    class Busy {
    public:
        explicit Busy(SystemEntry& entry, bool isPass = false);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

        // The registry, or null once it is gone.
        SystemEntry* entry;

    private:
        friend class SystemEntry;
        Busy* outer;
        bool isPass;
        std::unique_ptr<SystemBase> orphans;
    };

    // Moves a linked system from the update list to the retired chain.
    void Retire(SystemBase* system);
    // Links `more` on behind the chain `into`.
    static void Append(std::unique_ptr<SystemBase>& into, std::unique_ptr<SystemBase> more);
    // Deletes a chain front to back, each node's successor taken out first.
    static void DeleteChain(std::unique_ptr<SystemBase> first);

    static inline SystemEntry* instance = nullptr;

    // Indexed by system ID (IDs are small and dense): a registered system, or null.
    std::vector<SystemBase*> systemDic;
    // The update list, which owns the systems through their successor links.
    std::unique_ptr<SystemBase> head;
    SystemBase* tail = nullptr;
    // Out of the list, waiting for the registry's calls into systems to return.
    std::unique_ptr<SystemBase> retired;
    // The innermost open scope, or null.
    Busy* busy = nullptr;
    bool passRunning = false;
    // Counts shutdowns, so a pass learns that its list was taken away under it.
    int shutdowns = 0;
};

} // namespace Game
