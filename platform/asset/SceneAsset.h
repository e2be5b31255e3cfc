#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Scene;
class Transform;
} // namespace engine

namespace asset {

class Builder;

// A template (".prefab"): one object tree that scenes and other templates instance with
// overrides, and that the entity manager instances for every entity it shows. The file is parsed
// once and kept; every Instantiate builds a fresh tree from it.
class Prefab {
public:
    // Checks the document's outline; the objects' fields are checked when they are built.
    static std::shared_ptr<Prefab> Parse(std::string_view assetPath, const std::string& text);
    ~Prefab();

    const std::string& path() const { return path_; }

    // A new instance under `parent` (a root of `scene`, or of the active scene, when null).
    // The objects are built inactive, filled, their references resolved, and only then given
    // their own active flags, so Awake and OnEnable see loaded fields. Throws AssetError.
    // `activate` false leaves the new root inactive (the validator builds without running anything).
    engine::GameObject* Instantiate(engine::Transform* parent = nullptr, engine::Scene* scene = nullptr,
                                    bool activate = true) const;

private:
    friend class Builder;
    struct Doc;
    Prefab() = default;
    std::string path_;
    std::unique_ptr<Doc> doc_;
};

// A scene file (".scene"): its root objects, each a plain object or a template instance.
class SceneAsset {
public:
    static std::shared_ptr<SceneAsset> Parse(std::string_view assetPath, const std::string& text);
    ~SceneAsset();

    const std::string& path() const { return path_; }
    // Number of root entries in the file.
    int RootCount() const;

    // Builds every root object into `scene`, as Prefab::Instantiate does for one tree, and returns
    // them. On an error nothing built stays behind.
    std::vector<engine::GameObject*> Build(engine::Scene& scene, bool activate = true) const;

private:
    friend class Builder;
    struct Doc;
    SceneAsset() = default;
    std::string path_;
    std::unique_ptr<Doc> doc_;
};

// Writes object trees back in the form the loaders read: every object with its plain fields
// (defaults left out), its registered components with all their listed fields, its children.
// Object references are written as paths inside the written tree; a reference that leaves it, or
// a component class with no registered name, throws AssetError naming the object and field.
// Template instances are written out in full (the result no longer names its templates).
class ObjectWriter {
public:
    // {"root": {...}}, references from the root (".").
    static std::string WriteTemplate(const engine::GameObject& root);
    // {"objects": [...]}, references from the roots' names.
    static std::string WriteScene(const std::vector<engine::GameObject*>& roots);
};

} // namespace asset
