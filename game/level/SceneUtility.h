#pragma once

#include "platform/task/Task.h"

#include <functional>
#include <string>
#include <string_view>

namespace Game::Level {

// Class-wide entry points to scene loading. Without a scene system the plain forms do nothing;
// the awaitable forms end at once with an error (there is nobody to load the scene).
class SceneUtility {
public:
    static void LoadScene(std::string_view sceneName, std::function<void()> onComplete,
                          std::function<void(float)> onLoadUpdate);
    // Completes when the scene has loaded; a failed load ends it with std::runtime_error naming the
    // scene and the framework's reason (the file and what is wrong), so the level flow can report it.
    // `progress` (may be empty) gets the progress reports.
    static task::Task<> LoadSceneAsync(std::string sceneName, std::function<void(float)> progress);
    static void UnloadScene(std::string_view sceneName);
    static task::Task<> UnloadSceneAsync(std::string sceneName);
};

} // namespace Game::Level
