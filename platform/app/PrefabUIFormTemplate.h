#pragma once

#include "platform/engine/Object.h"

#include <memory>

namespace asset {
class Prefab;
}

namespace engine {
class GameObject;
}

namespace fw {

// A template asset handed to the UI manager as a form template (an engine object, as the manager's
// templates are). Owned by the loader that made it.
class PrefabUIFormTemplate final : public engine::Object {
public:
    explicit PrefabUIFormTemplate(std::shared_ptr<const asset::Prefab> prefab);
    ~PrefabUIFormTemplate() override;

    const asset::Prefab& prefab() const { return *prefab_; }
    // A new instance, a root of the active scene. Throws asset::AssetError for a broken template.
    engine::GameObject* Instantiate() const;

protected:
    // The loader owns it; a Destroy request does not delete it.
    void ReleaseNow() override {}

private:
    std::shared_ptr<const asset::Prefab> prefab_;
};

} // namespace fw
