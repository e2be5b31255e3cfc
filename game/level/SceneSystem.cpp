/*
 * Gives each scene request a pooled record of its callables, which travels through the scene
 * component as user data and comes back in the answering event. The set underWay holds the records
 * still waiting: a final answer takes its record out, releases it and then runs the matching
 * callable, while progress leaves it in. Answers whose record is not in the set are ignored, which
 * covers other callers' requests. The handlers are subscribed from OnCreated until OnDisable.
 */
#include "game/level/SceneSystem.h"

#include "game/core/AssetPathUtility.h"
#include "game/core/Framework.h"
#include "platform/app/EventComponent.h"
#include "platform/app/ReferencePool.h"
#include "platform/app/SceneComponent.h"
#include "platform/app/SceneEvents.h"
#include "platform/task/WaitUntilAwaiter.h"

#include <memory>
#include <stdexcept>

namespace Game::Level {

namespace {

using Handler = fw::GameEventHandler;

// The answer's record if it is one of `underWay` (taken out of it), else null: after a shutdown
// gave the records back, a late answer must not touch them again.
template <class Record>
Record* TakeRecord(std::unordered_set<fw::IReference*>& underWay, fw::UserData& userData) {
    // The pointer form of any_cast gives null for user data of another type instead of throwing.
    auto* record = std::any_cast<Record*>(&userData);
    // The set is searched by pointer value before the record itself is read, so a record already
    // given back is not dereferenced.
    if (!record || !*record || underWay.erase(*record) == 0) return nullptr;
    return *record;
}

} // namespace

SceneSystem::~SceneSystem() {
    // Answered records have left the set before their release, so none is returned to the pool
    // twice here.
    for (fw::IReference* record : underWay)
        fw::ReferencePool::Release(record);
}

void SceneSystem::OnCreated() { Subscribe(true); }

void SceneSystem::OnDisable() {
    SystemBase::OnDisable();
    Subscribe(false);
}

void SceneSystem::Subscribe(bool on) {
    fw::EventComponent* events = Framework::EventComponent();
    // The flag makes a repeated call with the same value do nothing, so handlers are not added or
    // removed twice.
    if (!events || subscribed == on) return;
    subscribed = on;
    // One table serves both directions, so what is unsubscribed matches what was subscribed.
    const std::pair<int, Handler> handlers[] = {
        {fw::LoadSceneSuccessEventArgs::EventId, Handler::Bind<&SceneSystem::OnLoadSuccess>(this)},
        {fw::LoadSceneFailureEventArgs::EventId, Handler::Bind<&SceneSystem::OnLoadFailure>(this)},
        {fw::LoadSceneUpdateEventArgs::EventId, Handler::Bind<&SceneSystem::OnLoadUpdate>(this)},
        {fw::UnloadSceneSuccessEventArgs::EventId, Handler::Bind<&SceneSystem::OnUnloadSuccess>(this)},
        {fw::UnloadSceneFailureEventArgs::EventId, Handler::Bind<&SceneSystem::OnUnloadFailure>(this)},
    };
    for (const auto& [id, handler] : handlers) {
        if (on)
            events->Subscribe(id, handler);
        else
            events->Unsubscribe(id, handler);
    }
}

void SceneSystem::LoadScene(std::string_view sceneName, std::function<void()> onLoadComplete,
                            std::function<void(float)> onLoadUpdate, std::function<void()> onLoadFailure) {
    auto* callbacks = fw::ReferencePool::Acquire<LoadSceneCallbacks>();
    callbacks->onLoadComplete = std::move(onLoadComplete);
    callbacks->onLoadUpdate = std::move(onLoadUpdate);
    callbacks->onLoadFailure = std::move(onLoadFailure);
    fw::SceneComponent* scenes = Framework::SceneComponent();
    if (!scenes) {
        // Nothing can load it: answer as a failure rather than leave the caller waiting.
        auto failure = std::move(callbacks->onLoadFailure);
        // The callable was moved out first, because a released record belongs to the pool and may
        // be reused by a request the callable makes.
        fw::ReferencePool::Release(callbacks);
        if (failure) failure();
        return;
    }
    // Entered before the call, so that an answer arriving during LoadScene would already find its
    // record.
    underWay.insert(callbacks);
    scenes->LoadScene(AssetPathUtility::GetSceneAssetPath(sceneName), 0, callbacks);
}

void SceneSystem::UnloadScene(std::string_view sceneName, std::function<void()> onComplete,
                              std::function<void()> onFailure) {
    fw::SceneComponent* scenes = Framework::SceneComponent();
    if (!scenes) {
        // The failure callable runs here, before UnloadScene returns to its caller.
        if (onFailure) onFailure();
        return;
    }
    // With nobody to tell, no record is made and the handlers have nothing to call for this
    // unload.
    if (!onComplete && !onFailure) {
        scenes->UnloadScene(AssetPathUtility::GetSceneAssetPath(sceneName));
        return;
    }
    auto* callbacks = fw::ReferencePool::Acquire<UnloadSceneCallbacks>();
    callbacks->onUnloadSuccess = std::move(onComplete);
    callbacks->onUnloadFailed = std::move(onFailure);
    underWay.insert(callbacks);
    scenes->UnloadScene(AssetPathUtility::GetSceneAssetPath(sceneName), callbacks);
}

// The name is taken by value because the error message still needs it after the suspension, when a
// caller's string could be gone.
task::Task<> SceneSystem::UnloadSceneAsync(std::string sceneName) {
    // 0 waiting, 1 unloaded, 2 failed.
    auto state = std::make_shared<int>(0);
    // Both callables share ownership of the state, so an answer that comes after the coroutine was
    // destroyed still writes to a live int.
    UnloadScene(
        sceneName, [state] { *state = 1; }, [state] { *state = 2; });
    // A named predicate: GCC 12 destroys a lambda temporary inside a co_await expression twice.
    auto settled = [state] { return *state != 0; };
    co_await task::WaitUntil(settled);
    // Either outcome ends the wait; the failure is thrown here, in the coroutine, and not from the
    // event handler.
    if (*state == 2) throw std::runtime_error("unloading the scene " + sceneName + " failed");
}

void SceneSystem::OnLoadSuccess(const void*, fw::GameEventArgs& e) {
    // The cast depends on this handler being subscribed under this event's id alone; the other
    // handlers rely on the same pairing.
    auto& args = static_cast<fw::LoadSceneSuccessEventArgs&>(e);
    LoadSceneCallbacks* callbacks = TakeRecord<LoadSceneCallbacks>(underWay, args.userData);
    if (!callbacks) return;
    auto complete = std::move(callbacks->onLoadComplete);
    fw::ReferencePool::Release(callbacks);
    // Runs last, when the handler is done with the record and the set, so the callable can start
    // another load or unload.
    if (complete) complete();
}

void SceneSystem::OnLoadFailure(const void*, fw::GameEventArgs& e) {
    auto& args = static_cast<fw::LoadSceneFailureEventArgs&>(e);
    LoadSceneCallbacks* callbacks = TakeRecord<LoadSceneCallbacks>(underWay, args.userData);
    if (!callbacks) return;
    // Stored before the callable runs, so it can read the reason through LastLoadFailure(). A
    // later success does not clear the text.
    lastLoadFailure = args.errorMessage;
    auto failure = std::move(callbacks->onLoadFailure);
    fw::ReferencePool::Release(callbacks);
    if (failure) failure();
}

void SceneSystem::OnLoadUpdate(const void*, fw::GameEventArgs& e) {
    auto& args = static_cast<fw::LoadSceneUpdateEventArgs&>(e);
    auto* record = std::any_cast<LoadSceneCallbacks*>(&args.userData);
    // Progress leaves the request under way; only this system's own requests are answered.
    if (!record || !*record || underWay.count(*record) == 0) return;
    // Called in place and not moved out, since further progress events may need it again.
    if ((*record)->onLoadUpdate) (*record)->onLoadUpdate(args.progress);
}

void SceneSystem::OnUnloadSuccess(const void*, fw::GameEventArgs& e) {
    auto& args = static_cast<fw::UnloadSceneSuccessEventArgs&>(e);
    UnloadSceneCallbacks* callbacks = TakeRecord<UnloadSceneCallbacks>(underWay, args.userData);
    if (!callbacks) return;
    auto success = std::move(callbacks->onUnloadSuccess);
    fw::ReferencePool::Release(callbacks);
    if (success) success();
}

void SceneSystem::OnUnloadFailure(const void*, fw::GameEventArgs& e) {
    auto& args = static_cast<fw::UnloadSceneFailureEventArgs&>(e);
    UnloadSceneCallbacks* callbacks = TakeRecord<UnloadSceneCallbacks>(underWay, args.userData);
    if (!callbacks) return;
    // No error text is kept for an unload; UnloadSceneAsync words its own from the scene name.
    auto failed = std::move(callbacks->onUnloadFailed);
    fw::ReferencePool::Release(callbacks);
    if (failed) failed();
}

} // namespace Game::Level
