#pragma once

#include "platform/app/UserData.h"
#include "platform/engine/Behaviour.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
}
namespace asset {
class SceneAsset;
}

namespace fw {

// The framework's scene manager: loads scene files additively, each into an engine scene of its
// own named after its asset name, and unloads them. Work is spread over frames: the frame after
// the request reads the file (progress 0.5), the next builds the objects (progress 1) and answers.
// Answers are events on the event component (LoadSceneSuccess / Failure / Update,
// UnloadSceneSuccess / Failure, see SceneEvents.h), queued, each with the request's user data.
// Every failure is answered and logged, so no waiting caller hangs.
class SceneComponent final : public engine::Behaviour {
public:
    SceneComponent();
    // One per framework object; never cloned.
    SceneComponent(const SceneComponent&) = delete;
    ~SceneComponent() override;

    // `priority` orders requests made in the same frame (higher first).
    void LoadScene(std::string_view sceneAssetName, int priority = 0, UserData userData = {});
    void UnloadScene(std::string_view sceneAssetName, UserData userData = {});

    bool SceneIsLoaded(std::string_view sceneAssetName) const;
    bool SceneIsLoading(std::string_view sceneAssetName) const;
    bool SceneIsUnloading(std::string_view sceneAssetName) const;
    engine::Scene* GetLoadedScene(std::string_view sceneAssetName) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Load {
        std::string name;
        int priority;
        UserData userData;
        std::int64_t frame;
        double startTime;
        std::shared_ptr<const asset::SceneAsset> asset;
        // Another load of the same scene was waiting when this one was asked for.
        bool duplicate = false;
    };
    struct Unload {
        std::string name;
        UserData userData;
        std::int64_t frame;
    };
    void Step(Load& load, bool& finished);
    void Fail(const Load& load, const std::string& message);

    std::vector<Load> loads_;
    std::vector<Unload> unloads_;
    std::vector<std::pair<std::string, engine::Scene*>> loaded_;
};

} // namespace fw
