#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: a name and its root GameObjects. Several are loaded at once (the launch scene
// and a level scene). The first scene created becomes the active one, where new root objects go.
class Scene {
public:
    static Scene* Create(std::string_view name);
    static Scene* GetActive();
    static void SetActive(Scene* scene);
    static Scene* GetByName(std::string_view name);
    static int sceneCount();
    static Scene* GetAt(int index);
    // Destroys every root object of the scene now-deferred (end of frame) and drops the scene at
    // the same moment. The active scene passes to the first remaining one.
    static void Unload(Scene* scene);

    const std::string& name() const { return name_; }
    bool isUnloading() const { return unloading_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    GameObject* GetRoot(int index) const { return roots_[static_cast<std::size_t>(index)].get(); }
    void GetRootGameObjects(std::vector<GameObject*>& out) const;
    // "Root/Child/Grandchild"; null when any step is missing.
    GameObject* Find(std::string_view path) const;

    ~Scene();

private:
    friend class GameObject;
    friend class Transform;
    friend class Runtime;
    friend class PlayerLoop;
    explicit Scene(std::string_view name);

    static void ReleaseUnloaded();
    static void ReleaseAll();

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    bool unloading_ = false;
};

// Process-wide engine state in one place, so tests and the headless runner can start clean.
class Runtime {
public:
    // Releases every scene and object, clears pending destroys and resets Time, then runs the
    // reset listeners (modules clearing their own state: tasks, physics, ...). Hooks stay.
    static void Reset();
    static void AddResetListener(void (*listener)());
};

} // namespace engine
