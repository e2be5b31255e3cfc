#include "game/ui/UITypes.h"

#include "game/ui/GameUIForm.h"
#include "game/ui/forms/BlackForm.h"
#include "game/ui/forms/CommonForm.h"
#include "game/ui/widgets/MultiClickInvoker.h"
#include "game/ui/widgets/ScrollListEnhancement.h"
#include "game/ui/widgets/TransformRotate.h"
#include "game/util/PropagateEventTrigger.h"
#include "platform/asset/TypeRegistry.h"

namespace Game::UI {

void RegisterUITypes() {
    asset::TypeRegistry::RegisterComponent<GameUIForm>("GameUIForm");
    asset::TypeRegistry::RegisterComponent<BlackForm>("BlackForm");
    asset::TypeRegistry::RegisterComponent<CommonForm>("CommonForm");
    asset::TypeRegistry::RegisterComponent<Utility::PropagateEventTrigger>("PropagateEventTrigger");
    asset::TypeRegistry::RegisterComponent<MultiClickInvoker>("MultiClickInvoker");
    asset::TypeRegistry::RegisterComponent<ScrollListEnhancement>("ScrollListEnhancement");
    asset::TypeRegistry::RegisterComponent<TransformRotate>("TransformRotate");
}

} // namespace Game::UI
