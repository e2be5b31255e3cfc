#include "platform/app/DefaultUIFormHelper.h"

#include "platform/app/UIForm.h"
#include "platform/app/UIGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace fw {

engine::Object* DefaultUIFormHelper::InstantiateUIForm(engine::Object* formTemplate) {
    auto* original = dynamic_cast<engine::GameObject*>(formTemplate);
    return original ? engine::GameObject::Instantiate(*original) : nullptr;
}

UIForm* DefaultUIFormHelper::CreateUIForm(engine::Object* uiFormInstance, UIGroup& uiGroup,
                                          const UserData& /*userData*/) {
    auto* instance = dynamic_cast<engine::GameObject*>(uiFormInstance);
    if (!instance) return nullptr;
    if (engine::GameObject* groupObject = uiGroup.GroupObject())
        instance->transform()->SetParent(groupObject->transform(), false);
    UIForm* form = instance->GetComponent<UIForm>();
    return form ? form : instance->AddComponent<UIForm>();
}

void DefaultUIFormHelper::ReleaseUIForm(engine::Object* /*formTemplate*/, engine::Object* uiFormInstance) {
    engine::Object::Destroy(uiFormInstance);
}

} // namespace fw
