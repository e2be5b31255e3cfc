#pragma once

#include "platform/app/EntityGroup.h"
#include "platform/app/UserData.h"
#include "platform/engine/Behaviour.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_set>
#include <vector>

namespace fw {

class Entity;

// The framework's entity manager: entity groups with their pools, showing entities from templates
// (".prefab") and hiding them, and the per-frame update of shown entities.
//
// A show is answered in a later frame, never inside ShowEntity: the template loads through the
// resource component (or a hidden instance of the same template in the group is reused), the
// helper turns the instance into an Entity, OnInit and OnShow run, and OnShowEntitySuccess
// reports it. Every way a show can go wrong (no such template, a broken one, a refused instance)
// ends in OnShowEntityFailure with a message, so nobody waits for ever. Hiding an entity that is
// still loading cancels the show: its instance goes straight into the pool.
//
// The defaults of the two reports queue ShowEntitySuccess / ShowEntityFailure events
// (EntityEvents.h) on the event component; the game's entity component overrides them.
class EntityComponent : public engine::Behaviour {
public:
    EntityComponent();
    // One per framework object; never cloned.
    EntityComponent(const EntityComponent&) = delete;
    ~EntityComponent() override;

    // False when a group of that name exists.
    bool AddEntityGroup(const EntityGroupSettings& settings);
    bool HasEntityGroup(std::string_view groupName) const;
    EntityGroup* GetEntityGroup(std::string_view groupName) const;
    void SetEntityHelper(IEntityHelper* helper) { helper_ = helper; }

    // Throws FrameworkException for an ID in use or being loaded, or an unknown group.
    // `entityLogicType` is kept for the show's record; the logic is part of the template.
    void ShowEntity(int entityId, const std::type_info* entityLogicType, std::string_view entityAssetName,
                    std::string_view entityGroupName, int priority, UserData userData);
    bool IsLoadingEntity(int entityId) const;
    bool HasEntity(int entityId) const;
    Entity* GetEntity(int entityId) const;
    int EntityCount() const { return static_cast<int>(shown_.size()); }
    // Hides a shown entity or cancels a loading one; unknown IDs are ignored.
    void HideEntity(int entityId, const UserData& userData = {});
    void HideAllLoadedEntities();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

protected:
    virtual void OnShowEntitySuccess(Entity* entity, float duration, const UserData& userData);
    virtual void OnShowEntityFailure(int entityId, const std::string& entityAssetName,
                                     const std::string& entityGroupName, const std::string& errorMessage,
                                     const UserData& userData);

private:
    struct Loading {
        int id;
        std::string assetName;
        EntityGroup* group;
        UserData userData;
        double startTime;
        std::int64_t frame = 0;
        bool requested = false;
        bool canceled = false;
    };
    struct Shown {
        int id;
        Entity* entity;
    };
    void Arrive(int id, const void* prefab);
    void Finish(Loading& loading, Entity* entity, bool isNewInstance);
    void Failed(Loading& loading, const std::string& message);
    void Recycle(EntityGroup& group, Entity* entity);
    void Sweep(EntityGroup& group, double now, bool force);
    Loading* FindLoading(int id);

    std::vector<std::unique_ptr<EntityGroup>> groups_;
    std::vector<Loading> loading_;
    std::vector<Shown> shown_;
    // Templates this component holds a resource reference to (one each, kept while it lives).
    std::unordered_set<std::string> heldTemplates_;
    IEntityHelper* helper_ = nullptr;
    bool walking_ = false;
};

} // namespace fw
