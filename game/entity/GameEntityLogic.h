#pragma once

#include "game/core/IFrameworkEntity.h"
#include "game/entity/EntityNativeArrayPool.h"
#include "platform/app/EntityLogic.h"
#include "platform/app/EventPool.h"
#include "platform/app/GameEventArgs.h"
#include "platform/app/GameEventHandler.h"

#include <initializer_list>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace Game::Entity {

class EntityComponentBase;

// The game's logic on every entity: an ordered list of components (at most one per class, keyed by
// the class's ID) that it updates each frame, and, for the entities whose components ask for them,
// the late and physics-step calls that Framework's passes make. Membership of those two passes is
// recomputed in the per-frame update after the component set changed, so entities without late or
// fixed work are never visited by them.
//
// Components may be attached and removed from inside any component callback: a removed component
// is detached at once and leaves the list when the next walk reaches it; an attached one runs in
// the current walk when it lands behind the running component.
//
// Overrides of the lifecycle calls call the base first.
class GameEntityLogic : public fw::EntityLogic, public IFrameworkEntity {
public:
    GameEntityLogic();
    ~GameEntityLogic() override;

    // Takes `component` over. While the entity is not shown the component is not attached and is
    // disposed at once. An ID the entity already holds throws std::invalid_argument (the component
    // is disposed, the entity is left as it was), as does a component still held by an entity list.
    void AddComponent(EntityComponentBase* component);
    // Detaches the component now; its node leaves the list on the next walk. Only this very
    // component is removed: a stale object of the same class does not remove its successor.
    void RemoveComponent(EntityComponentBase* component);
    void RemoveComponent(int componentID);
    bool ContainComponent(int componentID) const;
    EntityComponentBase* GetComponent(int componentID) const;
    template <class T>
    T* GetComponent(int componentId) const {
        return dynamic_cast<T*>(GetComponent(componentId));
    }
    // Detaches and lets go of every component, and leaves the late and fixed sets.
    void RemoveAllComponents();
    // Removes every attached component whose ID is not listed.
    void RemoveAllComponentsExcept(std::span<const int> exceptComponentIds);
    void RemoveAllComponentsExcept(std::initializer_list<int> exceptComponentIds) {
        RemoveAllComponentsExcept(
            std::span<const int>(exceptComponentIds.begin(), exceptComponentIds.size()));
    }
    // Sorts by descending priority (y.Priority - x.Priority).
    static int ComponentCompare(const EntityComponentBase& x, const EntityComponentBase& y);

    // The private channel between this entity's components; delivery is immediate.
    void SubscribeEntityInnerEvent(int eventId, const fw::GameEventHandler& handler);
    void UnSubscribeEntityInnerEvent(int eventId, const fw::GameEventHandler& handler);
    void FireComponentInnerEvent(const void* sender, fw::GameEventArgs* e);

    // Zero-filled arrays for job work, disposed by ReleaseNativeArray or when the framework shuts
    // down (OnHide with isShutdown).
    template <class T>
    NativeArray<T> GetNativeArray(int count) {
        if (!nativeArrayPool) nativeArrayPool = std::make_unique<EntityNativeArrayPool>();
        return nativeArrayPool->Get<T>(count);
    }
    template <class T>
    void ReleaseNativeArray(NativeArray<T>& array) {
        if (nativeArrayPool) nativeArrayPool->Release(array);
    }
    void ReleaseAllNativeArray();

    // Called by the framework for every shown entity.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    // Hiding detaches every component and leaves both sets; at shutdown only the borrowed native
    // arrays are released.
    void OnHide(bool isShutdown, const fw::UserData& userData) override;
    // Called by Framework's passes for entities in its late and fixed sets.
    void OnLateUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnFixedUpdate(float elapseSeconds, float realElapseSeconds) override;
    const std::string& FrameworkEntityName() const override { return Name(); }

    // Whether the entity is in Framework's late / fixed set.
    bool LateUpdateEnabled() const { return lateUpdateEnabled; }
    bool FixedUpdateEnabled() const { return fixedUpdateEnabled; }
    // Components in the list, including removed ones that the next walk drops.
    int ComponentNodeCount() const { return nodeCount; }

private:
    using ComponentCall = void (*)(EntityComponentBase& component, float elapseSeconds,
                                   float realElapseSeconds);

    // The three calls of the walk, shared by every entity.
    static void CallUpdate(EntityComponentBase& component, float elapseSeconds, float realElapseSeconds);
    static void CallLateUpdate(EntityComponentBase& component, float elapseSeconds, float realElapseSeconds);
    static void CallFixedUpdate(EntityComponentBase& component, float elapseSeconds, float realElapseSeconds);

    // Calls `call` on every attached component in order and drops the nodes of removed ones.
    // Returns whether a node was dropped.
    bool LoopRunningComponentLinkList(ComponentCall call, float elapseSeconds, float realElapseSeconds);
    void RefreshUpdateSets();
    using SetChange = void (*)(IFrameworkEntity* entityLogic);
    void SyncMembership(bool need, bool& enabled, SetChange add, SetChange remove);
    void RunPass(ComponentCall call, float elapseSeconds, float realElapseSeconds);

    void Link(EntityComponentBase* component);
    void Unlink(EntityComponentBase* component);
    void Forget(EntityComponentBase* component);
    EntityComponentBase* Find(int componentID) const;
    // Lets go of a dropped component now, or after the walk when one is running.
    void Release(EntityComponentBase* component);

    bool componentContentInit = false;
    EntityComponentBase* head = nullptr;
    EntityComponentBase* tail = nullptr;
    int nodeCount = 0;
    // componentDic: (ID, component) of the attached components. Few per entity, so a flat list.
    std::vector<std::pair<int, EntityComponentBase*>> componentDic;
    bool componentListChanged = false;
    std::unique_ptr<EntityNativeArrayPool> nativeArrayPool;
    bool lateUpdateEnabled = false;
    bool fixedUpdateEnabled = false;
    fw::EventPool<fw::GameEventArgs> componentEventPool;

    bool walking = false;
    // Components let go of while a walk runs, disposed when it ends.
    std::vector<EntityComponentBase*> pendingRelease;
};

} // namespace Game::Entity
