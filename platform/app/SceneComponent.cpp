/*
 * Queues scene loads and unloads and works through them in Update, so a request made in one frame
 * is first acted on in a later one. A load passes through Step twice: the first pass fetches the
 * asset, the second builds it into a new engine scene and records that in loaded_. Results leave
 * through Publish as pooled event objects. Unloads look their scene up in loaded_ after the
 * frame's load step has run.
 */
#include "platform/app/SceneComponent.h"

#include "platform/app/ComponentRegistry.h"
#include "platform/app/EventComponent.h"
#include "platform/app/Log.h"
#include "platform/app/ReferencePool.h"
#include "platform/app/SceneEvents.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/SceneAsset.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace fw {

namespace {

// Steady clock seconds, so a change of the system time cannot distort a duration; only the
// difference between two readings has a meaning.
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Publish(GameEventArgs* e) {
    if (auto* events = ComponentRegistry::Get<EventComponent>()) {
        events->Fire(nullptr, e);
    } else {
        // With no event component nobody takes the args over, so they go back to the pool here.
        Log::Error("Scene event dropped: there is no event component.");
        ReferencePool::Release(e);
    }
}

} // namespace

SceneComponent::SceneComponent() = default;
SceneComponent::~SceneComponent() { ComponentRegistry::Unregister(this); }
void SceneComponent::Awake() { ComponentRegistry::Register(this); }
void SceneComponent::OnDestroy() { ComponentRegistry::Unregister(this); }

void SceneComponent::LoadScene(std::string_view sceneAssetName, int priority, UserData userData) {
    // Asked before the new entry is queued, or it would find itself. The mark stays even if the
    // earlier load fails later, so the second request is still refused.
    const bool duplicate = SceneIsLoading(sceneAssetName);
    Load load{std::string(sceneAssetName),
              priority,
              std::move(userData),
              engine::Time::frameCount(),
              Now(),
              nullptr,
              duplicate};
    // Stable: equal priorities keep their order.
    auto at = std::find_if(loads_.begin(), loads_.end(),
                           [&](const Load& l) { return l.frame == load.frame && l.priority < priority; });
    // With priorities 5, 1, 1 queued in this frame, a new 3 goes before the first 1 and a new 1
    // goes last.
    loads_.insert(at, std::move(load));
}

void SceneComponent::UnloadScene(std::string_view sceneAssetName, UserData userData) {
    unloads_.push_back({std::string(sceneAssetName), std::move(userData), engine::Time::frameCount()});
}

bool SceneComponent::SceneIsLoaded(std::string_view name) const { return GetLoadedScene(name) != nullptr; }

bool SceneComponent::SceneIsLoading(std::string_view name) const {
    return std::any_of(loads_.begin(), loads_.end(), [&](const Load& l) { return l.name == name; });
}

bool SceneComponent::SceneIsUnloading(std::string_view name) const {
    return std::any_of(unloads_.begin(), unloads_.end(), [&](const Unload& u) { return u.name == name; });
}

engine::Scene* SceneComponent::GetLoadedScene(std::string_view name) const {
    for (const auto& [n, scene] : loaded_)
        if (n == name) return scene;
    return nullptr;
}

void SceneComponent::Fail(const Load& load, const std::string& message) {
    Log::Error("Load scene '" + load.name + "' failed: " + message);
    auto* e = ReferencePool::Acquire<LoadSceneFailureEventArgs>();
    e->sceneAssetName = load.name;
    e->errorMessage = message;
    e->userData = load.userData;
    Publish(e);
}

// A null load.asset marks the first pass. finished tells Update whether to put the load back in
// the queue, so a failure has to set it.
void SceneComponent::Step(Load& load, bool& finished) {
    finished = false;
    try {
        if (!load.asset) {
            if (SceneIsLoaded(load.name) || load.duplicate) {
                finished = true;
                Fail(load,
                     load.duplicate ? "the scene is already being loaded" : "the scene is already loaded");
                return;
            }
            load.asset = asset::AssetDatabase::Load<asset::SceneAsset>(load.name);
            auto* e = ReferencePool::Acquire<LoadSceneUpdateEventArgs>();
            e->sceneAssetName = load.name;
            e->progress = 0.5f;
            e->userData = load.userData;
            Publish(e);
            return;
        }
        finished = true;
        engine::Scene* scene = engine::Scene::Create(load.name);
        try {
            load.asset->Build(*scene);
        } catch (...) {
            // A half-built scene is removed before the outer handler reports the failure, so a
            // failed build leaves none behind.
            engine::Scene::Unload(scene);
            throw;
        }
        // Recorded only after Build has returned, so GetLoadedScene does not hand out a scene
        // whose build failed.
        loaded_.emplace_back(load.name, scene);
        auto* progress = ReferencePool::Acquire<LoadSceneUpdateEventArgs>();
        progress->sceneAssetName = load.name;
        progress->progress = 1.0f;
        progress->userData = load.userData;
        Publish(progress);
        auto* e = ReferencePool::Acquire<LoadSceneSuccessEventArgs>();
        e->sceneAssetName = load.name;
        // Counts from the LoadScene call, so time spent waiting behind other loads is included.
        e->duration = static_cast<float>(Now() - load.startTime);
        e->userData = load.userData;
        Publish(e);
    } catch (const std::exception& ex) {
        finished = true;
        Fail(load, ex.what());
    }
}

void SceneComponent::Update() {
    const std::int64_t frame = engine::Time::frameCount();
    // One step of the first due load per frame: a level scene builds in a frame of its own.
    for (std::size_t i = 0; i < loads_.size(); ++i) {
        if (loads_[i].frame >= frame) continue;
        bool finished = false;
        // Taken out of the queue during the step, since a request made from within it could move
        // the vector's entries. Two loads A and B asked for in frame 10 run as A in 11 and 12, B
        // in 13 and 14.
        Load load = std::move(loads_[i]);
        loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
        load.frame = frame;
        Step(load, finished);
        if (!finished) loads_.insert(loads_.begin() + static_cast<std::ptrdiff_t>(i), std::move(load));
        break;
    }
    // Due requests move to a list of their own first, so an UnloadScene call made while they run
    // cannot disturb the loop and waits for a later frame.
    std::vector<Unload> due;
    for (auto it = unloads_.begin(); it != unloads_.end();) {
        if (it->frame < frame) {
            due.push_back(std::move(*it));
            it = unloads_.erase(it);
        } else {
            ++it;
        }
    }
    for (Unload& u : due) {
        auto it =
            std::find_if(loaded_.begin(), loaded_.end(), [&](const auto& l) { return l.first == u.name; });
        if (it == loaded_.end()) {
            const std::string message =
                SceneIsLoading(u.name) ? "the scene is still loading" : "the scene is not loaded";
            Log::Error("Unload scene '" + u.name + "' failed: " + message);
            auto* e = ReferencePool::Acquire<UnloadSceneFailureEventArgs>();
            e->sceneAssetName = u.name;
            e->errorMessage = message;
            e->userData = std::move(u.userData);
            Publish(e);
            continue;
        }
        engine::Scene::Unload(it->second);
        loaded_.erase(it);
        auto* e = ReferencePool::Acquire<UnloadSceneSuccessEventArgs>();
        e->sceneAssetName = u.name;
        e->userData = std::move(u.userData);
        Publish(e);
    }
}

} // namespace fw
