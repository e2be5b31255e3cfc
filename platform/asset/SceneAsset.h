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

} // namespace asset
