#include "game/ui/UITypes.h"

#include "game/ui/GameUIForm.h"
#include "game/ui/widgets/MultiClickInvoker.h"
#include "game/ui/widgets/ScrollListEnhancement.h"
#include "game/ui/widgets/TransformRotate.h"
#include "platform/asset/TypeRegistry.h"

namespace Game::UI {

void RegisterUITypes() {
    asset::TypeRegistry::RegisterComponent<GameUIForm>("GameUIForm");
    asset::TypeRegistry::RegisterComponent<MultiClickInvoker>("MultiClickInvoker");
    asset::TypeRegistry::RegisterComponent<ScrollListEnhancement>("ScrollListEnhancement");
    asset::TypeRegistry::RegisterComponent<TransformRotate>("TransformRotate");
}

} // namespace Game::UI
