/*
 * Makes a form in two steps: InstantiateUIForm produces the object, then CreateUIForm attaches it
 * to the group and finds or adds its UIForm. ReleaseUIForm destroys the instance and leaves the
 * template alone.
 */
#include "platform/app/DefaultUIFormHelper.h"

#include "platform/app/PrefabUIFormTemplate.h"
#include "platform/app/UIForm.h"
#include "platform/app/UIGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace fw {

engine::Object* DefaultUIFormHelper::InstantiateUIForm(engine::Object* formTemplate) {
    if (auto* original = dynamic_cast<engine::GameObject*>(formTemplate))
        return engine::GameObject::Instantiate(*original);
    if (auto* prefab = dynamic_cast<PrefabUIFormTemplate*>(formTemplate)) return prefab->Instantiate();
    // A null or unknown template gives null, which CreateUIForm turns into a null form, since
    // dynamic_cast of null is null.
    return nullptr;
}

UIForm* DefaultUIFormHelper::CreateUIForm(engine::Object* uiFormInstance, UIGroup& uiGroup,
                                          const UserData& /*userData*/) {
    auto* instance = dynamic_cast<engine::GameObject*>(uiFormInstance);
    if (!instance) return nullptr;
    if (engine::GameObject* groupObject = uiGroup.GroupObject())
        instance->transform()->SetParent(groupObject->transform(), false);
    // Hidden until the form's open step shows it: a template saved active would otherwise be on
    // screen, unopened, until then.
    instance->SetActive(false);
    // A UIForm already on the template is kept, so a derived form class is used as it is.
    UIForm* form = instance->GetComponent<UIForm>();
    return form ? form : instance->AddComponent<UIForm>();
}

void DefaultUIFormHelper::ReleaseUIForm(engine::Object* /*formTemplate*/, engine::Object* uiFormInstance) {
    engine::Object::Destroy(uiFormInstance);
}

} // namespace fw
