#pragma once

#include <functional>
#include <string>

namespace engine {
class Object;
}

namespace fw {

// Where the UI manager gets the template of a form by its asset path: the resource manager in the
// game, templates made in code in tests. A load may take any number of frames.
class IUIFormTemplateLoader {
public:
    using LoadSuccess = std::function<void(engine::Object* formTemplate)>;
    using LoadFailure = std::function<void(const std::string& errorMessage)>;

    virtual ~IUIFormTemplateLoader() = default;

    // Starts loading `path`. Calls exactly one of the two callbacks, later or within this call when
    // the template is at hand. `priority` orders loads that have to wait (higher first).
    virtual void LoadTemplate(const std::string& path, int priority, LoadSuccess onSuccess,
                              LoadFailure onFailure) = 0;
    // The UI manager keeps no instance of this template any more.
    virtual void ReleaseTemplate(engine::Object* formTemplate) = 0;
};

} // namespace fw
