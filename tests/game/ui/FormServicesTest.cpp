/*
 * Checks the UI services that game code calls without holding a form: the black mask and its
 * fades, the full-screen block, graying and pointer listeners, and also the coin count of the
 * common form. Templates are built in code and the fixture's loader answers on Finish, so a first
 * open is OpenForm, Finish, then one frame, in that order. Fades run on the tween system, which
 * set-up installs and tear-down resets. They advance only as the tests run frames of 0.05 s, so
 * each check depends on the number of frames before it.
 */
#include "game/data/GameDataSystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/BlackForm.h"
#include "game/ui/forms/CommonForm.h"
#include "game/util/PropagateEventTrigger.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventData.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/game/data/ScratchFolder.h"
#include "tests/game/ui/UIFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using Game::UI::BlackForm;
using Game::UI::UIUtility;

namespace {

class FormServicesTest : public GameTest::UIFixture {
protected:
    // The mask image and the block object are wired on the template before any open, because the
    // form works through these two references.
    void SetUp() override {
        UIFixture::SetUp();
        tween::Tweens::Install();
        auto* logic = AddTemplate<BlackForm>("BlackForm");
        auto* mask = engine::GameObject::Create("Mask", logic->transform());
        logic->blackImage = mask->AddComponent<ui::Image>();
        logic->blockObject = engine::GameObject::Create("Block", logic->transform());
    }
    void TearDown() override {
        // Running tweens are dropped before the base tear-down, so none is left to touch an image
        // that is going away.
        tween::Tweens::Reset();
        UIFixture::TearDown();
    }

    BlackForm* OpenBlack() {
        UIUtility::OpenForm(BlackForm::UniqueId());
        loader.Finish();
        RunFrame();
        return UIUtility::GetForm<BlackForm>(BlackForm::UniqueId());
    }
    // Each frame is 0.05 s, so three frames are 0.15 s, half of a 0.3 s fade.
    static void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine::PlayerLoop::RunFrame(0.05f);
    }
};

TEST_F(FormServicesTest, BlackMaskStartsHiddenAndShowsOrHidesAtOnceWithoutADuration) {
    BlackForm* black = OpenBlack();
    ASSERT_NE(black, nullptr);
    ui::Image* image = black->blackImage.get();
    EXPECT_FALSE(image->enabled());
    EXPECT_FALSE(black->blockObject->activeSelf());

    UIUtility::ShowBlackMask(0.0f);
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->color(), math::Color(0, 0, 0, 1));
    // An instant hide keeps the colour, so a timed show right after shows black at once.
    UIUtility::HideBlackMask(0.0f);
    EXPECT_FALSE(image->enabled());
    // The colour still has alpha 1 from the instant show, so this fade runs from 1 to 1 and its
    // first frame is already opaque.
    UIUtility::ShowBlackMask(0.5f);
    Frames(1);
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->color(), math::Color(0, 0, 0, 1));

    UIUtility::EnableFullScreenUIBlock(true);
    EXPECT_TRUE(black->blockObject->activeSelf());
    UIUtility::EnableFullScreenUIBlock(false);
    EXPECT_FALSE(black->blockObject->activeSelf());
}

TEST_F(FormServicesTest, TimedHideFadesOutThenDisablesAndATimedShowFadesBackIn) {
    BlackForm* black = OpenBlack();
    ui::Image* image = black->blackImage.get();
    UIUtility::ShowBlackMask(0.0f);
    UIUtility::HideBlackMask(0.3f);
    Frames(3);
    EXPECT_TRUE(image->enabled());
    EXPECT_GT(image->color().a, 0.0f);
    EXPECT_LT(image->color().a, 1.0f);
    // Seven frames make 0.35 s, just past the 0.3 s fade. A timed hide ends at alpha 0, unlike an
    // instant one, so the next timed show starts from transparent.
    Frames(4);
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(image->color(), math::Color(0, 0, 0, 0));

    UIUtility::ShowBlackMask(0.5f);
    EXPECT_TRUE(image->enabled());
    // 0.25 s is half of the 0.5 s fade, which leaves the alpha strictly between 0 and 1.
    Frames(5);
    EXPECT_GT(image->color().a, 0.0f);
    EXPECT_LT(image->color().a, 1.0f);
    // A new show or hide takes over from the fade under way, from the colour reached.
    const float reached = image->color().a;
    UIUtility::HideBlackMask(0.5f);
    Frames(1);
    EXPECT_LT(image->color().a, reached);
    // Together with the frame before, this is 0.65 s, longer than the new 0.5 s hide. Had the old
    // show kept running, the image would not end disabled.
    Frames(12);
    EXPECT_FALSE(image->enabled());
}

TEST_F(FormServicesTest, AwaitableMaskFadesWaitTheirDurationEvenWithoutTheForm) {
    // No form is opened in this test, so the wait has to come from the duration itself and not
    // from the end of a fade.
    auto show = UIUtility::ShowBlackMaskAsync(0.3f);
    Frames(5); // 0.25 s
    EXPECT_FALSE(show.IsCompleted());
    Frames(2);
    EXPECT_TRUE(show.IsCompletedSuccessfully());

    // Real time: slow motion does not stretch the wait.
    engine::Time::SetTimeScale(0.0f);
    auto hide = UIUtility::HideBlackMaskAsync(0.1f);
    Frames(3);
    EXPECT_TRUE(hide.IsCompletedSuccessfully());
    // The time scale is shared by the whole program, so it is put back for the tests that follow.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(FormServicesTest, GrayingUsesTheGrayMaterialOnlyOnceLoaded) {
    auto* image = engine::GameObject::Create("Icon", launch)->AddComponent<ui::Image>();
    // The checks below hold only while no gray material is loaded, so that is asserted first.
    ASSERT_EQ(UIUtility::GrayMaterial(), nullptr);
    UIUtility::SetGray(image, true);
    EXPECT_EQ(image->material(), nullptr);
    EXPECT_NO_THROW(UIUtility::SetGray(static_cast<ui::Graphic*>(nullptr), true));
    // A list may contain null entries; they must not stop the call.
    std::vector<ui::Graphic*> graphics{image, nullptr};
    EXPECT_NO_THROW(UIUtility::SetGray(graphics, false));
}

TEST_F(FormServicesTest, ListenersAppendEntriesAndRemoveAllClearsThem) {
    auto* button = engine::GameObject::Create("Button", launch);
    int clicks = 0;
    // The object has no trigger yet, so the first call has to add one. The second call for the
    // same event type adds another entry instead of replacing the first, and one click therefore
    // counts twice.
    UIUtility::AddEventListener(button, ui::EventTriggerType::PointerClick,
                                [&](ui::BaseEventData&) { ++clicks; });
    UIUtility::AddEventListener(button, ui::EventTriggerType::PointerClick,
                                [&](ui::BaseEventData&) { ++clicks; });
    auto* trigger = button->GetComponent<ui::EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->triggers().size(), 2u);
    ui::PointerEventData data;
    trigger->OnPointerClick(data);
    EXPECT_EQ(clicks, 2);
    UIUtility::RemoveAllEventListener(button);
    // The trigger component is still there after the removal; only its entries are gone.
    trigger->OnPointerClick(data);
    EXPECT_EQ(clicks, 2);
    EXPECT_NO_THROW(UIUtility::RemoveAllEventListener(engine::GameObject::Create("Plain", launch)));

    auto* item = engine::GameObject::Create("Item", launch);
    // The propagating variant attaches its own trigger class, not the plain one used above.
    UIUtility::AddPropagateEventListener(item, ui::EventTriggerType::PointerDown, [](ui::BaseEventData&) {});
    EXPECT_NE(item->GetComponent<Game::Utility::PropagateEventTrigger>(), nullptr);
    EXPECT_TRUE(item->GetComponent<Game::Utility::PropagateEventTrigger>()->HasEntry(
        ui::EventTriggerType::PointerDown));
}

TEST_F(FormServicesTest, CommonFormShowsThePlayersCoinsOnEveryOpen) {
    auto* logic = AddTemplate<Game::UI::CommonForm>("CommonForm");
    logic->coinsShow = engine::GameObject::Create("Coins", logic->transform())->AddComponent<ui::Text>();
    GameTest::ScratchFolder folder;
    auto* data = Game::SystemBase::Create<Game::GameSystem::GameDataSystem>(folder.File("save.dat"),
                                                                            std::vector<std::uint8_t>{});
    // Set before the form opens, because the form reads the count on opening.
    data->CoinNum(1234);

    UIUtility::OpenForm(Game::UI::CommonForm::UniqueId());
    loader.Finish();
    RunFrame();
    auto* form = UIUtility::GetForm<Game::UI::CommonForm>(Game::UI::CommonForm::UniqueId());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->coinsShow->text(), "1234");

    UIUtility::CloseForm(Game::UI::CommonForm::UniqueId());
    // The count changes while the form is closed, so the text has to be read afresh on the next
    // open. That open needs no Finish, as the form object is kept and `form` still points to it.
    data->CoinNum(7);
    UIUtility::OpenForm(Game::UI::CommonForm::UniqueId());
    RunFrame();
    EXPECT_EQ(form->coinsShow->text(), "7");
}

} // namespace
