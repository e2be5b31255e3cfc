/*
 * Forwards a component's common queries to its GameObject and handles its copying and release.
 * gameObject_ is null until attachment, so constructors must not call transform(), tag() or
 * CompareTag().
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace engine {

Component::Component() = default;
// Only the name is copied; the copy starts with no GameObject and no cloner.
Component::Component(const Component& other) : Object(other.name()) {}

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Component::Visit(FieldVisitor&) {}

Component* Component::CloneInto(GameObject& target) const {
    if (!cloner_) return nullptr;
    std::unique_ptr<Component> owned(cloner_(*this));
    Component* copy = owned.get();
    // Lets the clone be cloned in turn.
    copy->cloner_ = cloner_;
    const auto* behaviour = dynamic_cast<const Behaviour*>(this);
    target.AttachComponent(std::move(owned), true, behaviour ? behaviour->callbacks_ : 0);
    return copy;
}

void Component::RequestDestroy() { Object::RequestDestroy(); }

void Component::ReleaseNow() {
    if (gameObject_) gameObject_->DetachAndDelete(this);
}

} // namespace engine
