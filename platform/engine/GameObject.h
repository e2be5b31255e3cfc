#pragma once

#include "platform/engine/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Behaviour;
class Scene;
class Transform;

// A node of a scene: a name, an active flag, a layer (0–31), a tag, a Transform and components.
// It owns its components and its child GameObjects; a root object is owned by its Scene.
class GameObject final : public Object {
public:
    // A new root object in `scene` (the active scene when null). The object is active.
    static GameObject* Create(std::string_view name, Scene* scene = nullptr);
    // A new object under `parent` (local position zero, local rotation identity).
    static GameObject* Create(std::string_view name, Transform* parent);

    // Copies `original` and its whole subtree, components included; references held by the copied
    // components that point inside the original tree are pointed at their copies. The clone is a
    // root of the original's scene unless a parent is given.
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int layer() const { return layer_; }
    // Throws std::out_of_range outside 0–31.
    void SetLayer(int layer);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string_view tag) { tag_ = tag; }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* parent() const { return parent_; }

protected:
    void RequestDestroy() override;
    void ReleaseNow() override;

private:
    friend class Transform;
    friend class Scene;
    friend class Component;
    friend class Behaviour;

    GameObject(std::string_view name, Scene* scene);

    void AttachComponent(std::unique_ptr<Component> component, bool copyable, std::uint8_t callbacks);
    void DetachAndDelete(Component* component);
    // Re-evaluates activeInHierarchy for this subtree and runs the enable / disable callbacks of
    // the behaviours whose state changed.
    void RefreshActive(bool parentActive);
    void ReleaseTree();
    void CallDestroyCallbacks();
    void SetSceneRecursive(Scene* scene);
    static GameObject* CloneTree(const GameObject& original, Transform* parent, Scene* scene,
                                 std::vector<std::pair<const Object*, Object*>>& map);

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
};

// Which frame callbacks a behaviour class overrides; the loop only visits behaviours that have
// the callback, so thousands of idle components cost nothing.
namespace callback {
inline constexpr std::uint8_t Update = 1;
inline constexpr std::uint8_t LateUpdate = 2;
inline constexpr std::uint8_t FixedUpdate = 4;
} // namespace callback

} // namespace engine

#include "platform/engine/Behaviour.h"
#include "platform/engine/Transform.h"

namespace engine {

namespace detail {
template <class T, class B = Behaviour>
constexpr std::uint8_t CallbacksOf() {
    if constexpr (std::is_base_of_v<B, T>) {
        std::uint8_t flags = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&B::Update)>) flags |= callback::Update;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&B::LateUpdate)>)
            flags |= callback::LateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&B::FixedUpdate)>)
            flags |= callback::FixedUpdate;
        return flags;
    } else {
        return 0;
    }
}
} // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    static_assert(!std::is_same_v<T, Transform>, "every GameObject already has its Transform");
    std::unique_ptr<T> owned(new T(std::forward<Args>(args)...));
    T* component = owned.get();
    if constexpr (std::is_copy_constructible_v<T>) {
        component->cloner_ = [](const Component& c) -> Component* { return new T(static_cast<const T&>(c)); };
    }
    AttachComponent(std::move(owned), std::is_copy_constructible_v<T>, detail::CallbacksOf<T>());
    return component;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* hit = dynamic_cast<T*>(c.get()); hit && !c->IsDestroying()) return hit;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
        if (auto* hit = dynamic_cast<T*>(c.get()); hit && !c->IsDestroying()) out.push_back(hit);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_) {
        if (T* hit = child->GetComponentInChildren<T>(includeInactive)) return hit;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (const auto& child : children_)
        child->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* node = this; node; node = node->parent_) {
        if (!includeInactive && !node->activeInHierarchy_) continue;
        if (T* hit = node->GetComponent<T>()) return hit;
    }
    return nullptr;
}

} // namespace engine
