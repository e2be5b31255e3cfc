#pragma once

#include "platform/app/IEntity.h"
#include "platform/app/UserData.h"
#include "platform/engine/Behaviour.h"

#include <string>
#include <string_view>

namespace fw {

class EntityGroup;
class EntityLogic;

// The framework's entity on the root object of every entity instance: its identity (ID of the
// current show, asset name, group) and the calls the entity manager makes, passed on to the
// instance's logic. The game derives its own (GameEntity) to decide how the logic is found.
class Entity : public engine::Behaviour, public IEntity {
public:
    int Id() const override { return id_; }
    const std::string& EntityAssetName() const override { return assetName_; }
    EntityLogic* Logic() const override { return logic_; }
    EntityGroup* Group() const { return group_; }

    // A show of this instance begins: stores the identity; for a new instance also the group, and
    // finds the logic on the object and initialises it.
    virtual void OnInit(int entityId, std::string_view entityAssetName, EntityGroup* entityGroup,
                        bool isNewInstance, const UserData& userData);
    // The instance goes back to its group's pool.
    virtual void OnRecycle();
    virtual void OnShow(const UserData& userData);
    virtual void OnHide(bool isShutdown, const UserData& userData);
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);

protected:
    void SetId(int id) { id_ = id; }
    void SetAssetName(std::string_view name) { assetName_ = name; }
    void SetGroup(EntityGroup* group) { group_ = group; }
    void SetLogic(EntityLogic* logic) { logic_ = logic; }

private:
    int id_ = 0;
    std::string assetName_;
    EntityGroup* group_ = nullptr;
    EntityLogic* logic_ = nullptr;
};

} // namespace fw
