#pragma once

#include "platform/app/UserData.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/engine/Behaviour.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace fw {

enum class LoadResourceStatus { Success, NotExist, TypeError, AssetError };

const char* ToString(LoadResourceStatus status);

// The answer to one load: exactly one of the two is called, on the main thread, from the resource
// component's Update in a frame after the request (never inside LoadAsset).
struct LoadAssetCallbacks {
    // Asset name, the asset, seconds from request to delivery (unscaled), user data.
    std::function<void(const std::string&, const asset::LoadedAsset&, float, const UserData&)>
        loadAssetSuccess;
    // Asset name, status, message, user data. A load without one logs its failure.
    std::function<void(const std::string&, LoadResourceStatus, const std::string&, const UserData&)>
        loadAssetFailure;
};

// The framework's resource manager: loads assets by path and class through the asset database,
// spread over frames, and counts the references it hands out so an asset leaves the cache when the
// last holder gives it back. One instance sits on the framework's root object and registers itself
// in the ComponentRegistry.
class ResourceComponent final : public engine::Behaviour {
public:
    ResourceComponent();
    // One per framework object; never cloned.
    ResourceComponent(const ResourceComponent&) = delete;
    ~ResourceComponent() override;

    // `type` typeid(void) takes whatever the file holds. Each success counts one reference.
    void LoadAsset(std::string_view assetName, const std::type_info& type, LoadAssetCallbacks callbacks,
                   UserData userData = {});
    // Gives back one reference of an asset a load delivered; others are ignored.
    void UnloadAsset(const void* asset);

    int ReferenceCount(std::string_view assetName) const;
    // Requests not answered yet.
    int LoadingAssetCount() const { return static_cast<int>(queue_.size()); }
    // At most this many requests are answered per frame (at least one). A count, not a time slice,
    // so which frame answers a load never depends on the machine's speed: headless runs and tests
    // replay the same frames everywhere.
    void SetFrameBudget(int requests) { frameBudget_ = requests < 1 ? 1 : requests; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Request {
        std::string assetName;
        const std::type_info* type;
        LoadAssetCallbacks callbacks;
        UserData userData;
        std::int64_t frame;
        double startTime;
    };
    void Answer(Request& request);

    std::vector<Request> queue_;
    std::unordered_map<std::string, int> references_;
    std::unordered_map<const void*, std::string> names_;
    int frameBudget_ = 16;
};

} // namespace fw
