/*
 * Ties a collider component to the physics world. Enabling adds it, disabling or destroying
 * removes it, and edits in between only set dirty flags that a later World::SyncIfNeeded acts on.
 * The methods that read body or shape therefore sync first, then look at the ColliderState shared
 * with the world.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/detail/World.h"

namespace physics {

using detail::World;

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {}

// The copy gets a ColliderState of its own, so it does not share the registration, body or shape
// of the original.
Collider::Collider(const Collider& other)
    : Behaviour(other), isTrigger_(other.isTrigger_), material_(other.material_),
      state_(std::make_unique<detail::ColliderState>()) {}

Collider::~Collider() {
    if (state_->registered) {
        if (World* w = World::Instance()) w->RemoveCollider(*this);
    }
}

void Collider::OnEnable() { World::Ensure().AddCollider(*this); }

void Collider::OnDisable() {
    if (World* w = World::Instance()) w->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    state_->shapeDirty = true;
    if (state_->registered) World::Instance()->MarkDirty();
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (state_->registered) World::Instance()->MarkDirty();
}

void Collider::SetMaterial(const PhysicMaterial& material) { material_ = material; }

Rigidbody* Collider::attachedRigidbody() const {
    if (!state_->registered) return nullptr;
    World::Instance()->SyncIfNeeded();
    return state_->body;
}

math::Bounds Collider::bounds() const {
    const detail::ColliderState& s = *state_;
    if (s.registered) World::Instance()->SyncIfNeeded();
    if (!s.registered || !s.shape) return math::Bounds(transform()->position(), math::Vector3::zero);
    btTransform pose = s.world;
    // A solid collider follows its body's current Bullet transform instead of the stored pose.
    // That transform sits at the centre of mass, so comFrame is undone before the collider's
    // relative pose is applied: unrotated, with the body at y = 5, comFrame 1 up and rel 0.5 up,
    // the shape is at 5 - 1 + 0.5 = 4.5.
    if (s.body && !s.trigger) {
        const detail::BodyState& b = World::StateOf(*s.body);
        pose = b.body->getWorldTransform() * b.comFrame.inverse() * s.rel;
    }
    btVector3 lo, hi;
    s.shape->getAabb(pose, lo, hi);
    math::Bounds box;
    box.SetMinMax(detail::FromBt(lo), detail::FromBt(hi));
    return box;
}

void Collider::Visit(engine::FieldVisitor& visitor) {
    visitor.Field("isTrigger", isTrigger_);
    visitor.Field("dynamicFriction", material_.dynamicFriction);
    visitor.Field("staticFriction", material_.staticFriction);
    visitor.Field("bounciness", material_.bounciness);
    // Fields may have been written: rebuild before the next use.
    ShapeChanged();
}

} // namespace physics
