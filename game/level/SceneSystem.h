#pragma once

#include "game/core/System.h"
#include "platform/app/IReference.h"
#include "platform/task/Task.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace fw {
class GameEventArgs;
}

namespace Game::Level {

// Turns the framework scene component's events back into per-request callbacks. Scene names are
// short ("Lv1"); AssetPathUtility makes the asset path, so a variant can supply its own scene.
//
// A load or unload that fails calls the request's failure callable (and the framework logs it), so
// the awaitable forms of SceneUtility end with an error instead of waiting for ever.
class SceneSystem final : public System<SceneSystem> {
public:
    // The user data of one load request, from the reference pool.
    class LoadSceneCallbacks final : public fw::IReference {
    public:
        std::function<void()> onLoadComplete;
        std::function<void()> onLoadFailure;
        std::function<void(float)> onLoadUpdate;
        void Clear() override {
            onLoadComplete = nullptr;
            onLoadFailure = nullptr;
            onLoadUpdate = nullptr;
        }
    };
    class UnloadSceneCallbacks final : public fw::IReference {
    public:
        std::function<void()> onUnloadSuccess;
        std::function<void()> onUnloadFailed;
        void Clear() override {
            onUnloadSuccess = nullptr;
            onUnloadFailed = nullptr;
        }
    };

    // Any callable may be empty.
    void LoadScene(std::string_view sceneName, std::function<void()> onLoadComplete,
                   std::function<void(float)> onLoadUpdate, std::function<void()> onLoadFailure = nullptr);
    void UnloadScene(std::string_view sceneName, std::function<void()> onComplete,
                     std::function<void()> onFailure = nullptr);
    // Completes at the first per-frame look after the unload succeeded; a failed unload ends it
    // with std::runtime_error.
    task::Task<> UnloadSceneAsync(std::string sceneName);

    void OnDisable() override;
    // A system removed while the game quits hears no answer to the requests still under way: their
    // records (and the callers' callables they hold) go back to the pool here.
    ~SceneSystem() override;

    // Why the last failed load failed, as the framework said (the file and what is wrong); read by
    // the failure callable.
    const std::string& LastLoadFailure() const { return lastLoadFailure; }

protected:
    void OnCreated() override;

private:
    friend class Game::SystemBase;
    SceneSystem() = default;

    void OnLoadSuccess(const void* sender, fw::GameEventArgs& e);
    void OnLoadFailure(const void* sender, fw::GameEventArgs& e);
    void OnLoadUpdate(const void* sender, fw::GameEventArgs& e);
    void OnUnloadSuccess(const void* sender, fw::GameEventArgs& e);
    void OnUnloadFailure(const void* sender, fw::GameEventArgs& e);
    void Subscribe(bool on);
    bool subscribed = false;
    // The records of the loads and unloads asked for and not answered yet.
    std::unordered_set<fw::IReference*> underWay;
    std::string lastLoadFailure;
};

} // namespace Game::Level
