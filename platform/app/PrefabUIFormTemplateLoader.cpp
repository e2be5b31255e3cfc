#include "platform/app/PrefabUIFormTemplateLoader.h"

#include "platform/app/PrefabUIFormTemplate.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/SceneAsset.h"

#include <exception>

namespace fw {

PrefabUIFormTemplate::PrefabUIFormTemplate(std::shared_ptr<const asset::Prefab> prefab)
    : engine::Object(prefab->path()), prefab_(std::move(prefab)) {}

PrefabUIFormTemplate::~PrefabUIFormTemplate() = default;

engine::GameObject* PrefabUIFormTemplate::Instantiate() const { return prefab_->Instantiate(); }

PrefabUIFormTemplateLoader::PrefabUIFormTemplateLoader() = default;

PrefabUIFormTemplateLoader::~PrefabUIFormTemplateLoader() = default;

void PrefabUIFormTemplateLoader::LoadTemplate(const std::string& path, int /*priority*/,
                                              LoadSuccess onSuccess, LoadFailure onFailure) {
    auto it = templates_.find(path);
    if (it == templates_.end()) {
        std::shared_ptr<const asset::Prefab> prefab;
        try {
            prefab = asset::AssetDatabase::Load<const asset::Prefab>(path);
            if (!prefab) throw std::runtime_error(path + ": not a template");
        } catch (const std::exception& error) {
            onFailure(error.what());
            return;
        }
        it = templates_.emplace(path, std::make_unique<PrefabUIFormTemplate>(std::move(prefab))).first;
    }
    onSuccess(it->second.get());
}

void PrefabUIFormTemplateLoader::ReleaseTemplate(engine::Object* /*formTemplate*/) {}

} // namespace fw
