#pragma once

#include "platform/asset/AssetDatabase.h"
#include "platform/task/CancellationToken.h"
#include "platform/task/Task.h"
#include "platform/task/WaitUntilAwaiter.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_set>

namespace Game {

// Loads through the framework's resource component, with tickets that let a caller withdraw its
// interest, and awaitable loads.
//
// A ticket is taken per load and stays wanted until its result is delivered or withdrawn. A
// withdrawn load goes on; its asset is given back to the framework when it arrives. A failed load
// is logged with the asset name, status and message and its ticket is dropped; the callable forms
// then call nothing, the awaitable forms complete with null, so no flow waits for ever.
class ResourceUtility {
public:
    template <class T>
    using OnLoadComplete = std::function<void(std::shared_ptr<T>)>;

    // −1 and no load when `onLoadComplete` is empty. The callable gets the asset as a T (null when
    // the file holds another class).
    template <class T>
    static int LoadAssetWithAbsolutePath(std::string_view absoluteAssetPath,
                                         OnLoadComplete<T> onLoadComplete) {
        if (!onLoadComplete) return -1;
        return Start(
            absoluteAssetPath, typeid(std::remove_const_t<T>),
            [cb = std::move(onLoadComplete)](const asset::LoadedAsset& a) { cb(a.As<T>()); }, nullptr);
    }
    template <class T>
    static int LoadAssetWithRelativePath(std::string_view relativeAssetPath,
                                         OnLoadComplete<T> onLoadComplete);
    // The sprite class comes with the UI; `spritePath` is short ("Coin").
    template <class TSprite>
    static int LoadSprite(std::string_view spritePath, OnLoadComplete<TSprite> onLoadComplete);

    static void TryStopLoadingResource(int resourceId) { loadingResourceIdSet.erase(resourceId); }
    // Gives an asset back; null, or no resource component, does nothing.
    static void UnLoadAsset(const void* asset);
    template <class T>
    static void UnLoadAsset(const std::shared_ptr<T>& asset) {
        UnLoadAsset(static_cast<const void*>(asset.get()));
    }

    template <class T>
    static task::Task<std::shared_ptr<T>> LoadAssetAsync(std::string assetPath, bool isRelativePath);
    // Relative path; when the asset arrives after `cs` was cancelled it is given back and the load
    // completes with null.
    template <class T>
    static task::Task<std::shared_ptr<T>> LoadAssetAsync(std::string assetPath, task::CancellationToken cs);

    static bool IsLoading(int resourceId) { return loadingResourceIdSet.count(resourceId) != 0; }
    static int NextResourceId() { return nextResourceId; }

private:
    using Delivered = std::function<void(const asset::LoadedAsset&)>;
    using Failed = std::function<void()>;
    // Takes a ticket and asks the framework; `onFailed` (may be empty) runs after the failure is
    // logged.
    static int Start(std::string_view path, const std::type_info& type, Delivered onDelivered,
                     Failed onFailed);
    static std::string Relative(std::string_view relativePath);
    static std::string Sprite(std::string_view spritePath);

    struct AsyncState {
        bool done = false;
        asset::LoadedAsset asset;
    };
    template <class T>
    static task::Task<std::shared_ptr<T>> Await(std::string path, task::CancellationToken cs);

    static inline int nextResourceId = 0;
    static inline std::unordered_set<int> loadingResourceIdSet;
};

template <class T>
int ResourceUtility::LoadAssetWithRelativePath(std::string_view relativeAssetPath,
                                               OnLoadComplete<T> onLoadComplete) {
    return LoadAssetWithAbsolutePath<T>(Relative(relativeAssetPath), std::move(onLoadComplete));
}

template <class TSprite>
int ResourceUtility::LoadSprite(std::string_view spritePath, OnLoadComplete<TSprite> onLoadComplete) {
    return LoadAssetWithAbsolutePath<TSprite>(Sprite(spritePath), std::move(onLoadComplete));
}

template <class T>
task::Task<std::shared_ptr<T>> ResourceUtility::Await(std::string path, task::CancellationToken cs) {
    auto state = std::make_shared<AsyncState>();
    Start(
        path, typeid(std::remove_const_t<T>),
        [state](const asset::LoadedAsset& a) {
            state->asset = a;
            state->done = true;
        },
        [state] { state->done = true; });
    // One look per frame, at the Update timing. The predicate is a named local, not a temporary
    // inside the co_await expression: GCC 12 destroys such temporaries twice, which drops the
    // shared state's count once too often.
    auto isDone = [state] { return state->done; };
    co_await task::WaitUntil(isDone);
    if (state->asset && cs.IsCancellationRequested()) {
        UnLoadAsset(state->asset.object.get());
        co_return nullptr;
    }
    co_return state->asset.template As<T>();
}

template <class T>
task::Task<std::shared_ptr<T>> ResourceUtility::LoadAssetAsync(std::string assetPath, bool isRelativePath) {
    return Await<T>(isRelativePath ? Relative(assetPath) : std::move(assetPath), {});
}

template <class T>
task::Task<std::shared_ptr<T>> ResourceUtility::LoadAssetAsync(std::string assetPath,
                                                               task::CancellationToken cs) {
    return Await<T>(Relative(assetPath), std::move(cs));
}

} // namespace Game
