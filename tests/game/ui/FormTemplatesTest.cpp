/*
 * Opens the game's own form templates through the real loader and checks that the files fill the
 * references their form classes work with. The first test looks closely at the black form; the
 * second opens the race and home forms one after another in a single fixture and closes none of
 * them. An open that fails or is not done after two frames counts as null, and the test stops
 * there because the next lines read through the pointer. An edit to a template that loses a
 * reference or renames an object shows up here.
 */
#include "game/ui/UITypes.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/AppScoreForm.h"
#include "game/ui/forms/BlackForm.h"
#include "game/ui/forms/CoinForm.h"
#include "game/ui/forms/HomeForm.h"
#include "game/ui/forms/HudForms.h"
#include "game/ui/forms/LoadingForm.h"
#include "game/ui/widgets/EmptyButton.h"
#include "platform/app/PrefabUIFormTemplateLoader.h"
#include "platform/app/ResourceComponent.h"
#include "platform/app/UIForm.h"
#include "platform/app/UIGroup.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/AssetPath.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Transform.h"
#include "platform/render/ImageFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAssets.h"
#include "tests/game/ui/FormTemplateFixture.h"

#include <gtest/gtest.h>

using Game::UI::BlackForm;
using Game::UI::UIUtility;

namespace {

using FormTemplatesTest = GameTest::FormTemplateFixture;

// Runs on the plain fixture, without the picture loader that the HUD templates below are given.
TEST_F(FormTemplatesTest, BlackFormOpensOnTopWithItsMaskHiddenAndItsBlockerOff) {
    auto open = UIUtility::OpenFormAsync<BlackForm>(BlackForm::UniqueId());
    RunFrame();
    RunFrame();
    ASSERT_TRUE(open.IsCompletedSuccessfully());
    BlackForm* black = open.Result();
    ASSERT_NE(black, nullptr);
    // Group and sorting order are both pinned, since moving the form to another depth would change
    // what the mask can cover.
    EXPECT_EQ(black->Form()->Group()->Name(), "7");
    ASSERT_NE(black->Canvas(), nullptr);
    EXPECT_EQ(black->Canvas()->renderMode(), ui::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(black->SortingOrder(), 7100);
    ASSERT_NE(black->blackImage.get(), nullptr);
    ASSERT_NE(black->blockObject.get(), nullptr);
    EXPECT_FALSE(black->blackImage->enabled());
    EXPECT_FALSE(black->blockObject->activeSelf());

    // A duration of zero takes effect within the call, so no frame is run before the checks.
    UIUtility::ShowBlackMask(0.0f);
    EXPECT_TRUE(black->blackImage->enabled());
    EXPECT_EQ(black->blackImage->color(), math::Color(0, 0, 0, 1));
    UIUtility::EnableFullScreenUIBlock(true);
    EXPECT_TRUE(black->blockObject->activeSelf());
    // The blocker is an invisible graphic that takes every pointer.
    auto* blocker = black->blockObject->GetComponent<Game::UI::EmptyButton>();
    ASSERT_NE(blocker, nullptr);
    EXPECT_TRUE(blocker->raycastTarget());
}

} // namespace

namespace {

// Opens the game's template of form class T through the real template loader.
template <class T>
T* OpenTemplate(GameTest::UIFixture& fixture, void (GameTest::UIFixture::*runFrame)()) {
    // The frame function arrives as a member pointer and is called twice on the same fixture: the
    // load is answered in the first frame and the form opens in the second.
    auto open = UIUtility::OpenFormAsync<T>(T::UniqueId());
    (fixture.*runFrame)();
    (fixture.*runFrame)();
    return open.IsCompletedSuccessfully() ? open.Result() : nullptr;
}

class HudTemplatesTest : public GameTest::FormTemplateFixture {
protected:
    void SetUp() override {
        FormTemplateFixture::SetUp();
        // Added after the base set-up, which empties the asset database, and before any template
        // asks for its atlas picture.
        RegisterPictureLoader();
    }

public:
    // Gives the inherited RunFrame a public name in this class, so that the test can take its
    // address.
    void Frame() { RunFrame(); }
};

TEST_F(HudTemplatesTest, EveryRaceAndHomeFormTemplateOpensWithItsFieldsSet) {
    using namespace Game::UI;
    // Casts a member pointer of the derived class to one of the base class. Calling through it is
    // valid only on an object that really is a HudTemplatesTest, which `*this` is.
    auto frame = static_cast<void (GameTest::UIFixture::*)()>(&HudTemplatesTest::Frame);
    auto* control = OpenTemplate<ControlForm>(*this, frame);
    ASSERT_NE(control, nullptr);
    // The touch area needs this trigger to receive pointers at all.
    EXPECT_NE(control->touchAreaRectTransform->gameObject()->GetComponent<ui::EventTrigger>(), nullptr);

    auto* home = OpenTemplate<HomeForm>(*this, frame);
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(home->upgradeButtons.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        UpgradeButton* b = home->upgradeButtons[static_cast<std::size_t>(i)].get();
        ASSERT_NE(b, nullptr);
        // The order in the template has to follow the values of the enum: the button at index 0
        // carries upgrade type 0, and so on up to 2.
        EXPECT_EQ(static_cast<int>(b->upgradeType), i);
        EXPECT_NE(b->upgradeButton.get(), nullptr);
        EXPECT_NE(b->upgradeCost.get(), nullptr);
        EXPECT_NE(b->levelShow.get(), nullptr);
        EXPECT_NE(b->blackMask.get(), nullptr);
    }

    auto* coin = OpenTemplate<CoinForm>(*this, frame);
    ASSERT_NE(coin, nullptr);
    EXPECT_NE(coin->coinCountText.get(), nullptr);
    ASSERT_NE(coin->burstCoinTemplate.get(), nullptr);
    // The template coin stays inactive, so it does not show on the form while no burst runs.
    EXPECT_FALSE(coin->burstCoinTemplate->gameObject()->activeSelf());
    EXPECT_NE(coin->burstCoinEndPoint.get(), nullptr);
    EXPECT_NE(coin->burstCoinAnimator, nullptr);

    auto* boost = OpenTemplate<BoostStageForm>(*this, frame);
    ASSERT_NE(boost, nullptr);
    DashForm* dash = boost->DashBoard();
    ASSERT_NE(dash, nullptr);
    for (auto* image : {dash->earlyShiftArea.get(), dash->goodShiftAreaEarly.get(),
                        dash->perfectShiftArea.get(), dash->goodShiftAreaLate.get()}) {
        ASSERT_NE(image, nullptr);
        // The dash sets each arc as a fraction of a half circle, so an angle of 90 is a fill of
        // 0.5. Another fill method would draw the same fraction as a different angle.
        EXPECT_EQ(image->fillMethod(), ui::Image::FillMethod::Radial180);
    }
    EXPECT_NE(dash->pointerRoot.get(), nullptr);
    EXPECT_NE(dash->gaugeRoot.get(), nullptr);
    EXPECT_NE(dash->greanLight, nullptr);
    // This test sets no reading source, so these are the texts of a gauge without a car: first
    // gear, no speed.
    EXPECT_EQ(dash->gearsShow->text(), "1/6 GEAR");
    EXPECT_EQ(dash->speedShow->text(), "0");
    // The count is checked before the index is used, so a template with too few elements fails the
    // assertion below instead of reading past the end.
    auto* tips = boost->allStaticElements.size() == 2
                     ? dynamic_cast<ComboTip*>(boost->allStaticElements[1].get())
                     : nullptr;
    ASSERT_NE(tips, nullptr);
    // One pop-up per perfect combo a race can reach: five shifts, six gears.
    EXPECT_GE(tips->PerfectComboTips().size(), 5u);
    EXPECT_NE(tips->lateTip.get(), nullptr);
    EXPECT_NE(tips->goodTip.get(), nullptr);

    auto* no2 = OpenTemplate<NO2Form>(*this, frame);
    ASSERT_NE(no2, nullptr);
    ASSERT_EQ(no2->allStaticElements.size(), 1u);
    auto* bar = dynamic_cast<NO2Element*>(no2->allStaticElements[0].get());
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->no2AmountShow.get(), nullptr);

    auto* guide = OpenTemplate<GuideForm>(*this, frame);
    ASSERT_NE(guide, nullptr);
    for (auto* hint : {guide->FirstShiftGuide(), guide->OnEnterDecelerationArea(), guide->ShiftBlocker()}) {
        ASSERT_NE(hint, nullptr);
        // The hints have to start hidden, as opening the form is not yet a reason to show one.
        EXPECT_FALSE(hint->activeSelf());
    }
    EXPECT_NE(OpenTemplate<HoldForm>(*this, frame), nullptr);
    auto* battle = OpenTemplate<BattleForm>(*this, frame);
    ASSERT_NE(battle, nullptr);
    EXPECT_NE(battle->restartButton.get(), nullptr);
    auto* countDown = OpenTemplate<StartCountDownForm>(*this, frame);
    ASSERT_NE(countDown, nullptr);
    // The count-down starts with the open, and the two frames spent on opening are far too short
    // to end it.
    EXPECT_TRUE(countDown->IsPlaying());

    auto* loading = OpenTemplate<LoadingForm>(*this, frame);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->Form()->Group()->Name(), "6");
    // The percentage is padded to two digits, so zero reads "00%".
    EXPECT_EQ(loading->progressText->text(), "00%");
    auto* rating = OpenTemplate<AppScoreForm>(*this, frame);
    ASSERT_NE(rating, nullptr);
    EXPECT_NE(rating->windowRoot.get(), nullptr);
    ASSERT_EQ(rating->starImages.size(), 5u);
    for (auto& star : rating->starImages) {
        ASSERT_NE(star.get(), nullptr);
        // A star that is no raycast target could not be tapped.
        EXPECT_TRUE(star->raycastTarget());
        EXPECT_EQ(star->color(), rating->deActiveStarColor);
    }
    // If both colours were equal, a chosen star would look like any other and the check in the
    // loop would prove nothing.
    EXPECT_NE(rating->activeStarColor, rating->deActiveStarColor);
    EXPECT_TRUE(rating->submitText->raycastTarget());
    EXPECT_TRUE(rating->cancelText->raycastTarget());
}

} // namespace
