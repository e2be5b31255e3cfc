#pragma once

#include "platform/app/IUIFormTemplateLoader.h"

#include <map>
#include <memory>
#include <string>

namespace asset {
class Prefab;
}

namespace fw {

// A form template that is a template asset (".prefab"): the UI form helper builds a fresh tree
// from it for every instance.
class PrefabUIFormTemplate;

// Loads form templates as template assets (".prefab") through the framework's resource component,
// so a load is answered in a later frame. A file that is missing, of another kind or broken fails
// with the resource component's status and message. Each delivered template counts one reference
// at the resource component until ReleaseTemplate gives it back. The loader must outlive the loads
// it started.
class PrefabUIFormTemplateLoader final : public IUIFormTemplateLoader {
public:
    PrefabUIFormTemplateLoader();
    ~PrefabUIFormTemplateLoader() override;

    void LoadTemplate(const std::string& path, int priority, LoadSuccess onSuccess,
                      LoadFailure onFailure) override;
    void ReleaseTemplate(engine::Object* formTemplate) override;

private:
    // One holder per path, kept for the run (it is small; the parsed file leaves the cache when its
    // last reference is given back).
    std::map<std::string, std::unique_ptr<PrefabUIFormTemplate>> templates_;
};

} // namespace fw
