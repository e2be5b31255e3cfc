#pragma once

#include "platform/engine/Object.h"

#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class FieldVisitor;

// Something attached to a GameObject. The GameObject owns it; it is created only through
// GameObject::AddComponent<T>() and destroyed with Object::Destroy() or with its GameObject.
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    // The component's serialised fields, listed once by name: loading, cloning and validation all
    // walk this list. References listed here are remapped when a tree is instantiated.
    virtual void Visit(FieldVisitor& visitor);

    // Copies this component onto `target` (Instantiate). Components whose class cannot be copied
    // return null and are left out of the clone.
    Component* CloneInto(GameObject& target) const;

protected:
    Component();
    Component(const Component& other);

    void RequestDestroy() override;
    void ReleaseNow() override;

private:
    friend class GameObject;
    using Cloner = Component* (*)(const Component& original);
    GameObject* gameObject_ = nullptr;
    Cloner cloner_ = nullptr; // set by AddComponent<T> when T is copyable
};

} // namespace engine

#include "platform/engine/GameObject.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
void Component::GetComponents(std::vector<T*>& out) const {
    gameObject_->GetComponents<T>(out);
}
template <class T>
void Component::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    gameObject_->GetComponentsInChildren<T>(out, includeInactive);
}

} // namespace engine
