/*
 * Ties the names written in form templates to C++ classes, so that loading a template can create
 * the right component from a piece of text. C++ cannot look up a class by its name at run time,
 * which is why each class is listed by hand. The function keeps no state of its own; everything
 * goes into the asset type registry, which has to be filled before templates are read.
 */
#include "game/ui/UITypes.h"

#include "game/ui/GameUIForm.h"
#include "game/ui/forms/AppScoreForm.h"
#include "game/ui/forms/BlackForm.h"
#include "game/ui/forms/CoinForm.h"
#include "game/ui/forms/CommonForm.h"
#include "game/ui/forms/EvaluationForm.h"
#include "game/ui/forms/HomeForm.h"
#include "game/ui/forms/HudForms.h"
#include "game/ui/forms/LoadingForm.h"
#include "game/ui/forms/PauseForm.h"
#include "game/ui/forms/SettingsForm.h"
#include "game/ui/widgets/ClickAudioPlayer.h"
#include "game/ui/widgets/EmptyButton.h"
#include "game/ui/widgets/ImageWithUV2.h"
#include "game/ui/widgets/MoveInAndOutPanel.h"
#include "game/ui/widgets/MultiClickInvoker.h"
#include "game/ui/widgets/RectTransformNotchAdapter.h"
#include "game/ui/widgets/ScrollListEnhancement.h"
#include "game/ui/widgets/TransformRotate.h"
#include "game/ui/widgets/UIGrayHandler.h"
#include "game/util/PropagateEventTrigger.h"
#include "platform/asset/TypeRegistry.h"

namespace Game::UI {

// A new component that templates should be able to name needs two edits here: its header among the
// includes, since the template argument must be a complete type, and a line in this function.
void RegisterUITypes() {
    // The string is the key and the template argument is the class behind it. Nothing checks that
    // the two agree, so after renaming a class keep the old string unless the templates that use
    // it change as well.
    asset::TypeRegistry::RegisterComponent<GameUIForm>("GameUIForm");
    asset::TypeRegistry::RegisterComponent<BlackForm>("BlackForm");
    asset::TypeRegistry::RegisterComponent<CommonForm>("CommonForm");
    asset::TypeRegistry::RegisterComponent<HomeForm>("HomeForm");
    // No include above is named after UpgradeButton, so its definition has to arrive through one
    // of the other form headers; the same goes for ControlForm and NextLevel.
    asset::TypeRegistry::RegisterComponent<UpgradeButton>("UpgradeButton");
    asset::TypeRegistry::RegisterComponent<CoinForm>("CoinForm");
    asset::TypeRegistry::RegisterComponent<ControlForm>("ControlForm");
    asset::TypeRegistry::RegisterComponent<StartCountDownForm>("StartCountDownForm");
    asset::TypeRegistry::RegisterComponent<BattleForm>("BattleForm");
    asset::TypeRegistry::RegisterComponent<BoostStageForm>("BoostStageForm");
    asset::TypeRegistry::RegisterComponent<DashForm>("DashForm");
    asset::TypeRegistry::RegisterComponent<ComboTip>("ComboTip");
    asset::TypeRegistry::RegisterComponent<NO2Element>("NO2Element");
    asset::TypeRegistry::RegisterComponent<NO2Form>("NO2Form");
    asset::TypeRegistry::RegisterComponent<HoldForm>("HoldForm");
    asset::TypeRegistry::RegisterComponent<GuideForm>("GuideForm");
    asset::TypeRegistry::RegisterComponent<LoadingForm>("LoadingForm");
    asset::TypeRegistry::RegisterComponent<EvaluationForm>("EvaluationForm");
    asset::TypeRegistry::RegisterComponent<DistanceShow>("DistanceShow");
    asset::TypeRegistry::RegisterComponent<RewardCoinShow>("RewardCoinShow");
    asset::TypeRegistry::RegisterComponent<EvaluationProgress>("EvaluationProgress");
    asset::TypeRegistry::RegisterComponent<NextLevel>("NextLevel");
    asset::TypeRegistry::RegisterComponent<AppScoreForm>("AppScoreForm");
    asset::TypeRegistry::RegisterComponent<PauseForm>("PauseForm");
    asset::TypeRegistry::RegisterComponent<SettingsForm>("SettingsForm");
    // The class is qualified with its namespace but the key is not. Keys are bare names, so two
    // classes with the same short name in different namespaces would need different strings.
    asset::TypeRegistry::RegisterComponent<Utility::PropagateEventTrigger>("PropagateEventTrigger");
    asset::TypeRegistry::RegisterComponent<ClickAudioPlayer>("ClickAudioPlayer");
    asset::TypeRegistry::RegisterComponent<EmptyButton>("EmptyButton");
    asset::TypeRegistry::RegisterComponent<ImageWithUV2>("ImageWithUV2");
    asset::TypeRegistry::RegisterComponent<MoveInAndOutPanel>("MoveInAndOutPanel");
    asset::TypeRegistry::RegisterComponent<MultiClickInvoker>("MultiClickInvoker");
    asset::TypeRegistry::RegisterComponent<RectTransformNotchAdapter>("RectTransformNotchAdapter");
    asset::TypeRegistry::RegisterComponent<ScrollListEnhancement>("ScrollListEnhancement");
    asset::TypeRegistry::RegisterComponent<TransformRotate>("TransformRotate");
    asset::TypeRegistry::RegisterComponent<UIGrayHandler>("UIGrayHandler");
}

} // namespace Game::UI
