/*
 * Showing and hiding an entity switch its object on and off, while attaching and detaching move
 * its transform under another parent and back. OnInit has to run first, since it records the
 * parent that OnDetachFrom restores. Availability gates SetVisible, and the visible flag filters
 * out repeated requests.
 */
#include "platform/app/EntityLogic.h"

#include "platform/app/IEntity.h"
#include "platform/app/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace fw {

EntityLogic::~EntityLogic() = default;

const std::string& EntityLogic::Name() const { return gameObject()->name(); }

void EntityLogic::SetName(std::string_view name) { gameObject()->SetName(name); }

void EntityLogic::SetVisible(bool visible) {
    if (!available_) {
        Log::Error("Entity '" + Name() + "' is not available.");
        return;
    }
    // Compares with the last value accepted here, not with the object's own active state.
    if (visible_ == visible) return;
    visible_ = visible;
    InternalSetVisible(visible);
}

engine::Transform* EntityLogic::CachedTransform() const {
    return cachedTransform_ ? cachedTransform_ : transform();
}

void EntityLogic::OnInit(const UserData& /*userData*/) {
    if (!cachedTransform_) cachedTransform_ = transform();
    // Reset first, so an object without an IEntity ends with null; otherwise the first match in
    // component order wins.
    entity_ = nullptr;
    for (const auto& component : gameObject()->components()) {
        if (auto* entity = dynamic_cast<IEntity*>(component.get())) {
            entity_ = entity;
            break;
        }
    }
    originalTransform_ = cachedTransform_->parent();
}

void EntityLogic::OnRecycle() {}

void EntityLogic::OnShow(const UserData& /*userData*/) {
    // Must precede SetVisible, which refuses while the entity is unavailable; OnHide reverses the
    // order for the same reason.
    available_ = true;
    SetVisible(true);
}

void EntityLogic::OnHide(bool /*isShutdown*/, const UserData& /*userData*/) {
    SetVisible(false);
    available_ = false;
}

void EntityLogic::OnAttached(EntityLogic* /*childEntity*/, engine::Transform* /*parentTransform*/,
                             const UserData& /*userData*/) {}

void EntityLogic::OnDetached(EntityLogic* /*childEntity*/, const UserData& /*userData*/) {}

void EntityLogic::OnAttachTo(EntityLogic* /*parentEntity*/, engine::Transform* parentTransform,
                             const UserData& /*userData*/) {
    CachedTransform()->SetParent(parentTransform);
}

void EntityLogic::OnDetachFrom(EntityLogic* /*parentEntity*/, const UserData& /*userData*/) {
    // After attaching to A and then B, this restores the OnInit parent, not A.
    CachedTransform()->SetParent(OriginalTransform());
}

void EntityLogic::OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}

void EntityLogic::InternalSetVisible(bool visible) { gameObject()->SetActive(visible); }

} // namespace fw
