/*
 * Queues asset requests and answers them from Update in the order they were made, a limited number
 * per frame. Each answer loads through the asset database, checks the class and calls one callback
 * of the request. Two maps carry the bookkeeping: a reference count per asset name, and the name
 * for each delivered object's address, which is how UnloadAsset gets from a bare pointer back to
 * the count.
 */
#include "platform/app/ResourceComponent.h"

#include "platform/app/ComponentRegistry.h"
#include "platform/app/Log.h"
#include "platform/asset/AssetFile.h"
#include "platform/asset/AssetPath.h"
#include "platform/engine/Time.h"

#include <chrono>
#include <exception>

namespace fw {

namespace {

double Now() {
    using namespace std::chrono;
    // A steady clock, so changes to the system time cannot distort a measured load duration.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

const char* ToString(LoadResourceStatus status) {
    switch (status) {
    case LoadResourceStatus::Success:
        return "Success";
    case LoadResourceStatus::NotExist:
        return "NotExist";
    case LoadResourceStatus::TypeError:
        return "TypeError";
    case LoadResourceStatus::AssetError:
        return "AssetError";
    }
    return "Unknown";
}

ResourceComponent::ResourceComponent() = default;

ResourceComponent::~ResourceComponent() { ComponentRegistry::Unregister(this); }

void ResourceComponent::Awake() { ComponentRegistry::Register(this); }

void ResourceComponent::OnDestroy() {
    ComponentRegistry::Unregister(this);
    // Nobody is left to answer: the requests end as failures rather than waiting for ever.
    std::vector<Request> pending;
    // Swapped out first, so a callback that queues another load does not grow the vector being
    // walked.
    pending.swap(queue_);
    for (Request& r : pending)
        if (r.callbacks.loadAssetFailure)
            r.callbacks.loadAssetFailure(r.assetName, LoadResourceStatus::AssetError,
                                         "the resource component was destroyed", r.userData);
}

void ResourceComponent::LoadAsset(std::string_view assetName, const std::type_info& type,
                                  LoadAssetCallbacks callbacks, UserData userData) {
    queue_.push_back({std::string(assetName), &type, std::move(callbacks), std::move(userData),
                      engine::Time::frameCount(), Now()});
}

void ResourceComponent::Update() {
    const std::int64_t frame = engine::Time::frameCount();
    std::size_t done = 0;
    // Callbacks may queue further loads; those wait for the next frame.
    const std::size_t due = queue_.size();
    // Requests sit in frame order, so the first one made in this frame ends the walk. With a
    // budget of 16, 40 requests made in frame 10 are answered 16 in frame 11, 16 in frame 12 and 8
    // in frame 13.
    while (done < due && queue_[done].frame < frame) {
        // Moved out because a callback may call LoadAsset, and the growing queue could then
        // reallocate under a reference into it.
        Request request = std::move(queue_[done]);
        ++done;
        Answer(request);
        if (done >= static_cast<std::size_t>(frameBudget_)) break;
    }
    // Answered entries are removed in one go after the loop, so indexes stay valid during it and
    // LoadingAssetCount still includes them while callbacks run.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(done));
}

void ResourceComponent::Answer(Request& r) {
    LoadResourceStatus status = LoadResourceStatus::Success;
    std::string message;
    asset::LoadedAsset loaded;
    try {
        // An asset that is already loaded passes without a look at the file.
        if (!asset::AssetDatabase::IsLoaded(r.assetName) && !asset::AssetFile::Exists(r.assetName)) {
            status = LoadResourceStatus::NotExist;
            message = asset::AssetPath::IsValid(r.assetName) ? "no such asset file" : "not an asset path";
        } else {
            loaded = asset::AssetDatabase::Load(r.assetName);
            // The classes must match exactly: asking for a base class of what the file holds is a
            // TypeError.
            if (*r.type != typeid(void) && *loaded.type != *r.type) {
                status = LoadResourceStatus::TypeError;
                message = "holds a " + asset::AssetDatabase::TypeName(*loaded.type) + ", not a " +
                          asset::AssetDatabase::TypeName(*r.type);
            }
        }
    } catch (const std::exception& e) {
        status = LoadResourceStatus::AssetError;
        message = e.what();
    }
    // Callbacks run outside the try block, so an exception thrown by one is not reported as a
    // failed load.
    if (status != LoadResourceStatus::Success) {
        if (r.callbacks.loadAssetFailure)
            r.callbacks.loadAssetFailure(r.assetName, status, message, r.userData);
        else
            Log::Error("Load asset '" + r.assetName + "' failed, status '" + ToString(status) +
                       "': " + message);
        return;
    }
    // Counted before the success callback runs, so the callback may already give the reference
    // back.
    ++references_[r.assetName];
    names_[loaded.object.get()] = r.assetName;
    if (r.callbacks.loadAssetSuccess)
        r.callbacks.loadAssetSuccess(r.assetName, loaded, static_cast<float>(Now() - r.startTime),
                                     r.userData);
}

void ResourceComponent::UnloadAsset(const void* asset) {
    const auto name = names_.find(asset);
    if (name == names_.end()) return;
    auto count = references_.find(name->second);
    // After two loads of one asset the first call lowers the count from 2 to 1 and stops here; the
    // second reaches 0 and unloads.
    if (count != references_.end() && --count->second > 0) return;
    asset::AssetDatabase::Unload(name->second);
    if (count != references_.end()) references_.erase(count);
    // Erased last, because the lines above still read the name stored in this entry.
    names_.erase(name);
}

int ResourceComponent::ReferenceCount(std::string_view assetName) const {
    const auto it = references_.find(std::string(assetName));
    // A name with no outstanding references has no entry and reads as 0.
    return it == references_.end() ? 0 : it->second;
}

} // namespace fw
