/*
 * Owns the loaded scenes and tracks which one is active. Unloading takes two steps: Unload marks
 * the scene and queues its roots for destruction, then ReleaseUnloaded, which the player loop
 * calls after the frame's pending destroys, frees the scene itself. In between, the scene is
 * hidden from lookup by name but still counts by index. Runtime::Reset tears everything down at
 * once instead.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/BehaviourRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Time.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<std::unique_ptr<Scene>>& Loaded() {
    static std::vector<std::unique_ptr<Scene>> scenes;
    return scenes;
}
Scene* active = nullptr;
std::vector<void (*)()>& ResetListeners() {
    static std::vector<void (*)()> listeners;
    return listeners;
}
} // namespace

Scene::Scene(std::string_view name) : name_(name) {}
Scene::~Scene() = default;

Scene* Scene::Create(std::string_view name) {
    auto& scenes = Loaded();
    scenes.emplace_back(new Scene(name));
    Scene* scene = scenes.back().get();
    if (!active) active = scene;
    return scene;
}

Scene* Scene::GetActive() { return active; }

void Scene::SetActive(Scene* scene) {
    // An unloading scene is refused, because it will soon be freed and active would be left
    // pointing at it.
    if (scene && !scene->unloading_) active = scene;
}

Scene* Scene::GetByName(std::string_view name) {
    for (const auto& s : Loaded())
        if (s->name_ == name && !s->unloading_) return s.get();
    return nullptr;
}

int Scene::sceneCount() { return static_cast<int>(Loaded().size()); }

Scene* Scene::GetAt(int index) {
    auto& scenes = Loaded();
    if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
    return scenes[static_cast<std::size_t>(index)].get();
}

void Scene::Unload(Scene* scene) {
    if (!scene || scene->unloading_) return;
    // Marked first, so a second call returns early and the search below passes over this scene.
    scene->unloading_ = true;
    for (auto& root : scene->roots_)
        Object::Destroy(root.get());
    if (active == scene) {
        active = nullptr;
        for (const auto& s : Loaded())
            if (!s->unloading_) {
                active = s.get();
                break;
            }
    }
}

void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    for (const auto& root : roots_)
        if (!root->IsDestroying()) out.push_back(root.get());
}

GameObject* Scene::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name() != first || root->IsDestroying()) continue;
        if (slash == std::string_view::npos) return root.get();
        // With "A/B/C", root A is asked for "B/C". If it has no such child the loop goes on, so a
        // later root also named A can still match.
        if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

void Scene::ReleaseUnloaded() {
    auto& scenes = Loaded();
    for (auto& s : scenes) {
        // Roots queued for destroy were released at the end of the frame; release stragglers created
        // in the scene after the unload request.
        if (s->unloading_) {
            // Relies on DestroyImmediate taking the root out of roots_; otherwise the loop would
            // not end.
            while (!s->roots_.empty())
                Object::DestroyImmediate(s->roots_.back().get());
        }
    }
    std::erase_if(scenes, [](const std::unique_ptr<Scene>& s) { return s->unloading_; });
}

void Scene::ReleaseAll() {
    auto& scenes = Loaded();
    for (auto& s : scenes) {
        while (!s->roots_.empty())
            Object::DestroyImmediate(s->roots_.back().get());
    }
    scenes.clear();
    // The scenes are gone, so the pointer must go too; the next Create then makes its scene
    // active.
    active = nullptr;
}

void Runtime::Reset() {
    Scene::ReleaseAll();
    PendingDestroys::ReleaseAll();
    BehaviourRegistry::Clear();
    Time::Reset();
    PlayerLoop::SetDrawing(true);
    // Listeners run last, in registration order, after the scenes are released and Time is reset.
    for (auto listener : ResetListeners())
        listener();
}

void Runtime::AddResetListener(void (*listener)()) {
    auto& listeners = ResetListeners();
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

} // namespace engine
