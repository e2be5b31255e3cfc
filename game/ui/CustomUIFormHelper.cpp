#include "game/ui/CustomUIFormHelper.h"

#include "game/ui/GameUIForm.h"
#include "platform/app/UIGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Vector3.h"

namespace Game::UI {

fw::UIForm* CustomUIFormHelper::CreateUIForm(engine::Object* uiFormInstance, fw::UIGroup& uiGroup,
                                             const fw::UserData& /*userData*/) {
    auto* instance = dynamic_cast<engine::GameObject*>(uiFormInstance);
    if (!instance) return nullptr;
    if (engine::GameObject* groupObject = uiGroup.GroupObject())
        instance->transform()->SetParent(groupObject->transform(), false);
    instance->transform()->SetLocalScale(math::Vector3::one);
    // Hidden until the form's open step shows it: a template saved active would otherwise be on
    // screen, unopened, until then.
    instance->SetActive(false);
    GameUIForm* form = instance->GetComponent<GameUIForm>();
    return form ? form : instance->AddComponent<GameUIForm>();
}

} // namespace Game::UI
