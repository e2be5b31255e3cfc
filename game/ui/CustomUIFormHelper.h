#pragma once

#include "platform/app/DefaultUIFormHelper.h"

namespace Game::UI {

// Places a new form instance: only a scene object makes a form; it becomes a child of its UI
// group's object at scale one, and its form object is its GameUIForm (added when it has none).
class CustomUIFormHelper final : public fw::DefaultUIFormHelper {
public:
    fw::UIForm* CreateUIForm(engine::Object* uiFormInstance, fw::UIGroup& uiGroup,
                             const fw::UserData& userData) override;
};

} // namespace Game::UI
