/*
 * Forwards scene loads and unloads to the current SceneSystem and turns its callback-style load
 * into a task that can be awaited. The success and failure callbacks hold copies of one completion
 * source, and whichever the scene system calls ends the returned task.
 */
#include "game/level/SceneUtility.h"

#include "game/level/SceneSystem.h"
#include "platform/task/TaskCompletionSource.h"

#include <exception>
#include <stdexcept>

namespace Game::Level {

namespace {

// The reason is optional: with one the text ends "failed: reason", without one it ends at
// "failed".
std::exception_ptr LoadFailed(const std::string& sceneName, const std::string& reason = {}) {
    return std::make_exception_ptr(std::runtime_error("loading the scene " + sceneName + " failed" +
                                                      (reason.empty() ? "" : ": " + reason)));
}

} // namespace

void SceneUtility::LoadScene(std::string_view sceneName, std::function<void()> onComplete,
                             std::function<void(float)> onLoadUpdate) {
    // Without a scene system neither callback runs.
    if (SceneSystem* scenes = SceneSystem::Get())
        scenes->LoadScene(sceneName, std::move(onComplete), std::move(onLoadUpdate));
}

task::Task<> SceneUtility::LoadSceneAsync(std::string sceneName, std::function<void(float)> progress) {
    task::TaskCompletionSource<> source;
    SceneSystem* scenes = SceneSystem::Get();
    if (!scenes) {
        source.TrySetException(LoadFailed(sceneName));
        return source.GetTask();
    }
    scenes->LoadScene(
        sceneName, [source]() mutable { source.TrySetResult(); }, std::move(progress),
        [source, sceneName]() mutable {
            // Looked up again because the callback can run after this method has returned, when
            // the earlier pointer may no longer hold.
            const SceneSystem* system = SceneSystem::Get();
            source.TrySetException(LoadFailed(sceneName, system ? system->LastLoadFailure() : std::string()));
        });
    return source.GetTask();
}

void SceneUtility::UnloadScene(std::string_view sceneName) {
    if (SceneSystem* scenes = SceneSystem::Get()) scenes->UnloadScene(sceneName, nullptr);
}

task::Task<> SceneUtility::UnloadSceneAsync(std::string sceneName) {
    SceneSystem* scenes = SceneSystem::Get();
    // With no scene system there is nothing to unload, so this counts as done, unlike a load.
    if (!scenes) return task::Task<>::CompletedTask();
    return scenes->UnloadSceneAsync(std::move(sceneName));
}

} // namespace Game::Level
