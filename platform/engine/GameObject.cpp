/*
 * Builds, activates, clones and destroys trees of GameObjects. An attached node is owned by one
 * list, its parent's children_ or its scene's roots_, while parent_, scene_ and transform_ are
 * plain pointers. Activity flows downward: RefreshActive works out each node from its parent and
 * refreshes its behaviours. Destruction disables the tree, runs the destroy callbacks and then
 * drops the owning pointer; cloning copies everything inactive, redirects references and only then
 * activates the result.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/BehaviourRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

GameObject::GameObject(std::string_view name, Scene* scene) : Object(name), scene_(scene) {
    transform_ = new Transform();
    transform_->SetName(name);
    transform_->gameObject_ = this;
    // The Transform goes in first, so the destructor, which pops from the back, frees it last and
    // other components can still reach it while they are destroyed.
    components_.emplace_back(transform_);
}

GameObject::~GameObject() {
    // Children first, then components in reverse order of attachment (the Transform last).
    children_.clear();
    while (!components_.empty())
        components_.pop_back();
}

GameObject* GameObject::Create(std::string_view name, Scene* scene) {
    if (!scene) scene = Scene::GetActive();
    if (!scene) scene = Scene::Create("Default");
    auto* go = new GameObject(name, scene);
    scene->roots_.emplace_back(go);
    Transform::Touch();
    return go;
}

GameObject* GameObject::Create(std::string_view name, Transform* parent) {
    if (!parent) return Create(name, static_cast<Scene*>(nullptr));
    GameObject* owner = parent->gameObject();
    auto* go = new GameObject(name, owner->scene_);
    go->parent_ = owner;
    // Copied straight from the parent: under an inactive parent the new object starts inactive
    // too, though its activeSelf_ stays true.
    go->activeInHierarchy_ = owner->activeInHierarchy_;
    owner->children_.emplace_back(go);
    Transform::Touch();
    return go;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root counts as having an active parent. Under an inactive parent only activeSelf_ changes:
    // SetActive(true) there gives false && true = false, equal to the current value, so
    // RefreshActive returns at once.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("layer must be 0-31, got " + std::to_string(layer));
    layer_ = layer;
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !IsDestroying();
    // The children depend on this node only through its value, so an unchanged value ends the walk
    // here. This relies on the children already being in step with their parent.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Index loops: callbacks may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(components_[i].get())) {
            if (!now) b->StopAllCoroutines();
            b->Refresh();
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->RefreshActive(now);
}

void GameObject::AttachComponent(std::unique_ptr<Component> owned, bool /*copyable*/,
                                 std::uint8_t callbacks) {
    Component* component = owned.get();
    component->gameObject_ = this;
    components_.push_back(std::move(owned));
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        b->callbacks_ = callbacks;
        BehaviourRegistry::Add(b);
        b->Refresh();
    }
}

void GameObject::DetachAndDelete(Component* component) {
    // transform_ is a plain pointer to an object owned by components_, so deleting the Transform
    // would leave it dangling.
    if (component == transform_) return;
    if (auto* b = dynamic_cast<Behaviour*>(component)) b->Destroyed();
    // Searched for after Destroyed, because a callback that adds components could invalidate an
    // iterator taken earlier.
    auto it = std::find_if(components_.begin(), components_.end(),
                           [component](const std::unique_ptr<Component>& c) { return c.get() == component; });
    if (it != components_.end()) components_.erase(it);
}

void GameObject::RequestDestroy() { Object::RequestDestroy(); }

void GameObject::CallDestroyCallbacks() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(components_[i].get())) b->Destroyed();
    }
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->CallDestroyCallbacks();
}

// Frees nothing itself: the objects stay allocated through both rounds of callbacks, until
// ReleaseNow lets go of the owning pointer.
void GameObject::ReleaseTree() {
    MarkDestroying();
    // Disable the whole tree first (OnDisable), then OnDestroy, then free it.
    RefreshActive(false);
    CallDestroyCallbacks();
}

void GameObject::ReleaseNow() {
    ReleaseTree();
    // Takes ownership out of the list before the erase, so the destructors run at the end of the
    // function, when the sibling list is already consistent.
    std::unique_ptr<GameObject> self;
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<GameObject>& g) { return g.get() == this; });
    if (it != siblings.end()) {
        self = std::move(*it);
        siblings.erase(it);
    }
    Transform::Touch();
    // `self` deletes this object and its subtree here.
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_)
        child->SetSceneRecursive(scene);
}

namespace {
// Points references of the copied components at the copies of their targets.
class RemapVisitor final : public FieldVisitor {
public:
    explicit RemapVisitor(const std::vector<std::pair<const Object*, Object*>>& map) : map_(map) {}
    void Reference(std::string_view, RefBase& ref, bool (*)(Object*)) override {
        Object* target = ref.RawObject();
        if (!target) return;
        // A target with no pair lies outside the copied tree or was not copied, and the reference
        // keeps pointing at it.
        for (const auto& [from, to] : map_) {
            if (from == target) {
                ref.ResetObject(to);
                return;
            }
        }
    }

private:
    const std::vector<std::pair<const Object*, Object*>>& map_;
};
} // namespace

GameObject* GameObject::CloneTree(const GameObject& original, Transform* parent, Scene* scene,
                                  std::vector<std::pair<const Object*, Object*>>& map) {
    // Owned here until it is attached, so a component whose copy throws takes the partial copy
    // (and the subtree built so far) with it.
    std::unique_ptr<GameObject> owned(new GameObject(original.name(), scene));
    GameObject* copy = owned.get();
    // Built inactive so that no Awake or OnEnable runs before the references are remapped.
    copy->activeInHierarchy_ = false;
    copy->activeSelf_ = original.activeSelf_;
    copy->tag_ = original.tag_;
    copy->layer_ = original.layer_;
    copy->transform_->localPosition_ = original.transform_->localPosition_;
    copy->transform_->localRotation_ = original.transform_->localRotation_;
    copy->transform_->localScale_ = original.transform_->localScale_;
    map.emplace_back(&original, copy);
    map.emplace_back(original.transform_, copy->transform_);
    for (const auto& c : original.components_) {
        if (c.get() == original.transform_ || c->IsDestroying()) continue;
        // A null result adds no pair, so references to that component still point at the original
        // after remapping.
        if (Component* cloned = c->CloneInto(*copy)) map.emplace_back(c.get(), cloned);
    }
    for (const auto& child : original.children_) {
        if (!child->IsDestroying()) CloneTree(*child, copy->transform_, scene, map);
    }
    // Attached only once its subtree is copied: the parent may lie inside the original tree (an
    // object cloned under itself), whose child lists the walk above must not see growing.
    if (parent) {
        copy->parent_ = parent->gameObject();
        copy->parent_->children_.push_back(std::move(owned));
    } else {
        scene->roots_.push_back(std::move(owned));
    }
    return copy;
}

GameObject* GameObject::Instantiate(const GameObject& original, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene_ : original.scene_;
    if (!scene) scene = Scene::GetActive();
    std::vector<std::pair<const Object*, Object*>> map;
    GameObject* copy = CloneTree(original, parent, scene, map);
    RemapVisitor remap(map);
    // Runs after the whole tree is copied because references may point forward: a root component
    // naming a child is cloned before that child has a pair in the map. GameObject entries fail
    // the cast and are skipped.
    for (const auto& [from, to] : map) {
        if (auto* component = dynamic_cast<Component*>(to)) component->Visit(remap);
    }
    // Every copied object was built inactive; bring the tree to its real state.
    std::vector<GameObject*> stack{copy};
    while (!stack.empty()) {
        GameObject* node = stack.back();
        stack.pop_back();
        // RefreshActive stops where the value does not change, so a node left at true would keep
        // its subtree from being refreshed.
        node->activeInHierarchy_ = false;
        for (auto& child : node->children_)
            stack.push_back(child.get());
    }
    copy->RefreshActive(copy->parent_ ? copy->parent_->activeInHierarchy_ : true);
    Transform::Touch();
    return copy;
}

} // namespace engine
