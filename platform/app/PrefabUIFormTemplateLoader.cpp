/*
 * Turns form template requests into prefab loads at the resource component. A load asks for the
 * prefab by path, wraps the delivered asset in a holder object and passes that holder on. The
 * caller later gives the holder back, and the address of its prefab tells the resource component
 * which asset to unload.
 */
#include "platform/app/PrefabUIFormTemplateLoader.h"

#include "platform/app/ComponentRegistry.h"
#include "platform/app/PrefabUIFormTemplate.h"
#include "platform/app/ResourceComponent.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/SceneAsset.h"

#include <exception>

namespace fw {

// The base is initialised before the member, so the path is read before `prefab` is moved from.
PrefabUIFormTemplate::PrefabUIFormTemplate(std::shared_ptr<const asset::Prefab> prefab)
    : engine::Object(prefab->path()), prefab_(std::move(prefab)) {}

PrefabUIFormTemplate::~PrefabUIFormTemplate() = default;

engine::GameObject* PrefabUIFormTemplate::Instantiate() const { return prefab_->Instantiate(); }

PrefabUIFormTemplateLoader::PrefabUIFormTemplateLoader() = default;

PrefabUIFormTemplateLoader::~PrefabUIFormTemplateLoader() = default;

void PrefabUIFormTemplateLoader::LoadTemplate(const std::string& path, int /*priority*/,
                                              LoadSuccess onSuccess, LoadFailure onFailure) {
    ResourceComponent* resources = ComponentRegistry::Get<ResourceComponent>();
    if (!resources) {
        // Answered within this call, unlike loads that go through the resource component's queue.
        onFailure("Resource component is missing.");
        return;
    }
    LoadAssetCallbacks callbacks;
    callbacks.loadAssetSuccess = [this, onSuccess](const std::string& assetName,
                                                   const asset::LoadedAsset& loaded, float, const UserData&) {
        std::shared_ptr<const asset::Prefab> prefab = loaded.As<const asset::Prefab>();
        auto it = templates_.find(assetName);
        if (it == templates_.end())
            it = templates_.emplace(assetName, std::make_unique<PrefabUIFormTemplate>(std::move(prefab)))
                     .first;
        onSuccess(it->second.get());
    };
    callbacks.loadAssetFailure = [onFailure](const std::string&, LoadResourceStatus status,
                                             const std::string& message, const UserData&) {
        // Gives, for example, "NotExist: no such asset file".
        onFailure(std::string(ToString(status)) + ": " + message);
    };
    // Asking for this exact class makes a file of another kind end as a TypeError instead of
    // reaching the success callback.
    resources->LoadAsset(path, typeid(asset::Prefab), std::move(callbacks));
}

void PrefabUIFormTemplateLoader::ReleaseTemplate(engine::Object* formTemplate) {
    // Null and objects of another class fail the cast and are ignored.
    auto* holder = dynamic_cast<PrefabUIFormTemplate*>(formTemplate);
    if (!holder) return;
    if (ResourceComponent* resources = ComponentRegistry::Get<ResourceComponent>())
        resources->UnloadAsset(&holder->prefab());
}

} // namespace fw
