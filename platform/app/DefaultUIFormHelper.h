#pragma once

#include "platform/app/IUIFormHelper.h"

namespace fw {

// Instances a template (a scene object, copied, or a template asset, built), hangs the copy under the group's
// object and answers its UIForm, adding one when the template has none. Anything but a scene object makes no
// form.
class DefaultUIFormHelper : public IUIFormHelper {
public:
    engine::Object* InstantiateUIForm(engine::Object* formTemplate) override;
    UIForm* CreateUIForm(engine::Object* uiFormInstance, UIGroup& uiGroup, const UserData& userData) override;
    void ReleaseUIForm(engine::Object* formTemplate, engine::Object* uiFormInstance) override;
};

} // namespace fw
