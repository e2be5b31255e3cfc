/*
 * Forwards the manager's calls to the EntityLogic on the same object; without a logic the calls do
 * nothing beyond keeping the identity.
 */
#include "platform/app/Entity.h"

#include "platform/app/EntityLogic.h"
#include "platform/engine/GameObject.h"

namespace fw {

void Entity::OnInit(int entityId, std::string_view entityAssetName, EntityGroup* entityGroup,
                    bool isNewInstance, const UserData& userData) {
    id_ = entityId;
    assetName_ = entityAssetName;
    // A reused instance keeps its group and logic from the first show, so the logic's OnInit runs
    // once per instance, not once per show.
    if (!isNewInstance) return;
    group_ = entityGroup;
    logic_ = GetComponent<EntityLogic>();
    if (logic_) logic_->OnInit(userData);
}

void Entity::OnRecycle() {
    if (logic_) logic_->OnRecycle();
    // Cleared after the logic's OnRecycle, which can still read the old ID. The asset name stays,
    // as the pool is searched by it.
    id_ = 0;
}

void Entity::OnShow(const UserData& userData) {
    if (logic_) logic_->OnShow(userData);
}

void Entity::OnHide(bool isShutdown, const UserData& userData) {
    if (logic_) logic_->OnHide(isShutdown, userData);
}

void Entity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    if (logic_) logic_->OnUpdate(elapseSeconds, realElapseSeconds);
}

} // namespace fw
