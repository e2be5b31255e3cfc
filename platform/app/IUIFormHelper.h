#pragma once

#include "platform/app/UserData.h"

namespace engine {
class Object;
}

namespace fw {

class UIForm;
class UIGroup;

// How the UI manager turns a loaded template into a form: the game replaces it to place instances
// its own way.
class IUIFormHelper {
public:
    virtual ~IUIFormHelper() = default;

    // A new instance of the template; null when the template cannot be instanced.
    virtual engine::Object* InstantiateUIForm(engine::Object* formTemplate) = 0;
    // The form object of a new instance, placed in `uiGroup`; null when the instance makes no form.
    virtual UIForm* CreateUIForm(engine::Object* uiFormInstance, UIGroup& uiGroup,
                                 const UserData& userData) = 0;
    // Destroys an instance the UI manager no longer keeps.
    virtual void ReleaseUIForm(engine::Object* formTemplate, engine::Object* uiFormInstance) = 0;
};

} // namespace fw
