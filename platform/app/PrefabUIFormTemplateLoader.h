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

// Loads form templates as template assets through the asset database. The database loads
// synchronously, so the answer comes within LoadTemplate; a file that is missing or broken fails
// with the asset error's text (which names the file and what is wrong). Loaded templates stay
// for the run, as the database keeps the parsed files.
class PrefabUIFormTemplateLoader final : public IUIFormTemplateLoader {
public:
    PrefabUIFormTemplateLoader();
    ~PrefabUIFormTemplateLoader() override;

    void LoadTemplate(const std::string& path, int priority, LoadSuccess onSuccess,
                      LoadFailure onFailure) override;
    void ReleaseTemplate(engine::Object* formTemplate) override;

private:
    std::map<std::string, std::unique_ptr<PrefabUIFormTemplate>> templates_;
};

} // namespace fw
