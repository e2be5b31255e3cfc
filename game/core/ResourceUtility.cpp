/*
 * Runs each load as a numbered request to the framework's resource component. Start puts the
 * ticket into a shared set, and the callback that ends the load takes it out; a ticket already
 * gone on success means the result is no longer wanted.
 */
#include "game/core/ResourceUtility.h"

#include "game/core/AssetPathUtility.h"
#include "game/core/Framework.h"
#include "game/core/Log.h"
#include "platform/app/ResourceComponent.h"

namespace Game {

std::string ResourceUtility::Relative(std::string_view relativePath) {
    return AssetPathUtility::GetCommonAssetPath(relativePath);
}

std::string ResourceUtility::Sprite(std::string_view spritePath) {
    return AssetPathUtility::GetSpritePath(spritePath);
}

int ResourceUtility::Start(std::string_view path, const std::type_info& type, Delivered onDelivered,
                           Failed onFailed) {
    const int ticket = nextResourceId++;
    // Must precede LoadAsset: a result delivered inside that call would otherwise find no ticket
    // and be unloaded as withdrawn.
    loadingResourceIdSet.insert(ticket);
    fw::ResourceComponent* resources = Framework::ResourceComponent();
    if (!resources) {
        loadingResourceIdSet.erase(ticket);
        Log::Error("加载资源失败 " + std::string(path) + ": there is no resource component");
        // Runs before Start returns, so the caller does not have the ticket number yet.
        if (onFailed) onFailed();
        return ticket;
    }
    fw::LoadAssetCallbacks callbacks;
    callbacks.loadAssetSuccess =
        [ticket, onDelivered = std::move(onDelivered)](const std::string&, const asset::LoadedAsset& loaded,
                                                       float, const fw::UserData&) {
            // erase returns 1 for a wanted ticket and 0 after TryStopLoadingResource removed it.
            // IsLoading is therefore already false when onDelivered runs.
            if (loadingResourceIdSet.erase(ticket) == 0) {
                // Withdrawn while it loaded: nobody wants it any more.
                UnLoadAsset(loaded.object.get());
                return;
            }
            onDelivered(loaded);
        };
    callbacks.loadAssetFailure =
        [ticket, onFailed = std::move(onFailed)](const std::string& assetName, fw::LoadResourceStatus status,
                                                 const std::string& message, const fw::UserData&) {
            // The erase result is ignored: a withdrawn load that fails is still logged and still
            // calls onFailed.
            loadingResourceIdSet.erase(ticket);
            Log::Error("加载资源失败 " + assetName + ", status " + fw::ToString(status) + ": " + message);
            if (onFailed) onFailed();
        };
    resources->LoadAsset(path, type, std::move(callbacks));
    return ticket;
}

void ResourceUtility::UnLoadAsset(const void* asset) {
    if (!asset) return;
    if (fw::ResourceComponent* resources = Framework::ResourceComponent()) resources->UnloadAsset(asset);
}

} // namespace Game
