#pragma once

#include "platform/app/IUIFormTemplateLoader.h"
#include "platform/engine/Object.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

// A template loader over templates made in code: Add() them by path, then every load waits until
// the test calls Finish(), so tests decide in which frame a template "arrives". A path with no
// template fails with "not found: <path>".
class InCodeTemplateLoader final : public fw::IUIFormTemplateLoader {
public:
    void Add(const std::string& path, engine::Object* formTemplate) { templates[path] = formTemplate; }

    void LoadTemplate(const std::string& path, int priority, LoadSuccess onSuccess,
                      LoadFailure onFailure) override {
        requested.push_back(path);
        priorities.push_back(priority);
        pending.push_back(Pending{path, std::move(onSuccess), std::move(onFailure)});
        if (immediate) Finish();
    }
    void ReleaseTemplate(engine::Object* formTemplate) override { released.push_back(formTemplate); }

    // Answers every load started so far, in the order they started.
    void Finish() {
        std::vector<Pending> due;
        due.swap(pending);
        for (Pending& load : due) {
            auto it = templates.find(load.path);
            if (it == templates.end())
                load.onFailure("not found: " + load.path);
            else
                load.onSuccess(it->second);
        }
    }

    struct Pending {
        std::string path;
        LoadSuccess onSuccess;
        LoadFailure onFailure;
    };
    std::map<std::string, engine::Object*> templates;
    std::vector<Pending> pending;
    std::vector<std::string> requested;
    std::vector<int> priorities;
    std::vector<engine::Object*> released;
    // Answers each load within LoadTemplate.
    bool immediate = false;
};

} // namespace TestSupport
