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
// any moment, also from inside the removed system's own OnUpdate: the system stays alive and
// linked until the next update pass reaches it, unlinks it and deletes it.
class SystemEntry final : public engine::Behaviour {
public:
    SystemEntry() = default;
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
    // unlinking and deleting the nodes of removed systems on the way. Update() runs it with the
    // frame times; benchmarks call it directly.
    void UpdateSystems(float elapseSeconds, float realElapseSeconds);

    // Systems still linked, including removed ones whose node the next pass drops.
    int LinkedSystemCount() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class SystemBase;

    // Registers and enables: rejects a duplicate ID (message "重复添加System. type " + class name)
    // before changing anything; inserts before the first system of strictly greater priority;
    // ends with the system's OnEnable().
    static void AddSystem(std::unique_ptr<SystemBase> system);

    // Time scale back to 1; unless the application is quitting, OnDisable() of every available
    // system in ID order, then the map and the list are emptied.
    void Shutdown();
    void Unlink(SystemBase* system);
    static void DeleteChain(SystemBase* first);
    // `chain` with `more` linked on behind it.
    static SystemBase* Append(SystemBase* chain, SystemBase* more);

    // What a running pass must learn when the registry goes away under it (its object destroyed
    // at once from a system's OnUpdate): the systems it still has to delete once the system on the
    // stack has returned.
    struct PassState {
        bool registryGone = false;
        SystemBase* orphans = nullptr;
    };

    static inline SystemEntry* instance = nullptr;

    // Indexed by system ID (IDs are small and dense): a registered system, or null.
    std::vector<SystemBase*> systemDic;
    // The update list, which owns the systems.
    SystemBase* head = nullptr;
    SystemBase* tail = nullptr;
    // A shutdown that happens inside the pass parks the old list here until the pass has returned
    // from the system that caused it.
    SystemBase* shutDownList = nullptr;
    // The running pass (on the stack of UpdateSystems), or null.
    PassState* pass = nullptr;
};

} // namespace Game
