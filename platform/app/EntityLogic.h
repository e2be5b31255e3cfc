#pragma once

#include "platform/app/UserData.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <string>
#include <string_view>

namespace engine {
class Transform;
}

namespace fw {

class IEntity;

// The logic of an entity, a behaviour on the entity's root object. The entity manager drives it
// through the On... calls below (never through the engine's own Update): OnInit once per instance,
// then OnShow / OnUpdate every frame / OnHide for every show of the instance, OnRecycle when the
// instance goes back to its group's pool. Attach calls come in pairs, on the child (OnAttachTo,
// OnDetachFrom) and on the parent (OnAttached, OnDetached).
//
// Overrides call the base version first.
class EntityLogic : public engine::Behaviour {
public:
    ~EntityLogic() override;

    // The framework entity on the same object, found at OnInit; null before.
    IEntity* Entity() const { return entity_; }
    // The entity's scene object's name.
    const std::string& Name() const;
    void SetName(std::string_view name);
    // True between OnShow and OnHide.
    bool Available() const { return available_; }
    bool Visible() const { return visible_; }
    // Activates or deactivates the entity's objects. Ignored, with an error in the framework log,
    // while the entity is not available.
    void SetVisible(bool visible);
    // The entity's own transform, cached at OnInit (its object's transform before that).
    engine::Transform* CachedTransform() const;
    // The parent the entity's transform had at OnInit; null when it was a root or is gone.
    engine::Transform* OriginalTransform() const { return originalTransform_.get(); }

    virtual void OnInit(const UserData& userData);
    virtual void OnRecycle();
    virtual void OnShow(const UserData& userData);
    virtual void OnHide(bool isShutdown, const UserData& userData);
    virtual void OnAttached(EntityLogic* childEntity, engine::Transform* parentTransform,
                            const UserData& userData);
    virtual void OnDetached(EntityLogic* childEntity, const UserData& userData);
    virtual void OnAttachTo(EntityLogic* parentEntity, engine::Transform* parentTransform,
                            const UserData& userData);
    virtual void OnDetachFrom(EntityLogic* parentEntity, const UserData& userData);
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);

protected:
    EntityLogic() = default;

    // How visibility reaches the scene: activates or deactivates the object.
    virtual void InternalSetVisible(bool visible);
    // For logics that run their own hide sequence instead of the base one.
    void SetAvailable(bool available) { available_ = available; }

private:
    IEntity* entity_ = nullptr;
    engine::Transform* cachedTransform_ = nullptr;
    engine::Ref<engine::Transform> originalTransform_;
    bool available_ = false;
    bool visible_ = false;
};

} // namespace fw
