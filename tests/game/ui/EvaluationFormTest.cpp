/*
 * Checks the result form from opening to closing: its opening figures, the chained count-ups, the
 * unlock of the next level, the storing of a best distance and the payout of the reward. A test
 * prepares the player record, opens the form with OpenResult, then runs frames until ContentStep
 * returns to 0 or a given time has passed, and compares the form's pieces with the record. The
 * coin form is opened beforehand because the payout flies into it. Completion reaches the tests
 * through a callback that counts its calls, so a second completion would show.
 */
#include "game/ui/forms/EvaluationForm.h"
#include "game/data/GameDataSystem.h"
#include "game/data/setting/GameSetting.h"
#include "game/data/setting/SettingUtility.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/CoinForm.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/data/ScratchFolder.h"
#include "tests/game/ui/FormTemplateFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Game::GameSystem::GameDataSystem;
using Game::UI::CoinForm;
using Game::UI::EvaluationForm;
using Game::UI::UIUtility;

// The game's own result and coin forms, opened from their templates as the game opens them, over a
// fresh player record and a game of levels 0 … 3.
class EvaluationFormTest : public GameTest::FormTemplateFixture {
protected:
    void SetUp() override {
        FormTemplateFixture::SetUp();
        RegisterPictureLoader();
        auto setting = std::make_shared<Game::GameSetting>();
        // The count is also the highest level index: level 3 is the last one and has no next level
        // to unlock.
        setting->levelsCount = 3;
        Game::SettingUtility::SetGameSetting(setting);
        data = Game::SystemBase::Create<GameDataSystem>(folder.File("save.dat"), std::vector<std::uint8_t>{});
        coins = OpenGameForm<CoinForm>();
    }
    void TearDown() override {
        // The setting is held outside the fixture, so it is cleared here to keep it from reaching
        // tests that run later.
        Game::SettingUtility::SetGameSetting(nullptr);
        FormTemplateFixture::TearDown();
    }

    EvaluationForm* OpenResult(int reward, float percent, float distance) {
        EvaluationForm::OpenParam param;
        param.rewardCoinsNum = reward;
        param.progressPercent = percent;
        param.progressDistance = distance;
        param.averageFPS = 60;
        param.gameTime = 12;
        // The callback captures the fixture, so the form must not call it once the test object is
        // gone.
        param.onComplete = [this] { ++completions; };
        // Opening takes two frames: the count-up starts with the open, in the second.
        return OpenGameForm<EvaluationForm>(param);
    }

    void RunFor(float seconds) {
        // Rounds to the nearest whole frame, since the division can land just below it: 0.25 s at
        // 60 frames a second should give 15 frames, where plain truncation might give 14.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i)
            RunFrame();
    }

    // Runs frames until `done` holds, at most `limit` frames; returns the frames run.
    template <class Pred>
    int FramesUntil(Pred done, int limit = 600) {
        // The condition is tested before the first frame, so one that already holds returns 0. If
        // it never holds, the result is the limit, 600 frames or 10 s by default, and the caller's
        // next checks have to notice it.
        int frames = 0;
        while (!done() && frames < limit) {
            RunFrame();
            ++frames;
        }
        return frames;
    }

    static float IconX(EvaluationForm* form) {
        return form->progressShow->carIcon->transform()->position().x;
    }
    static float MarkerX(const engine::Ref<ui::RectTransform>& marker) {
        return marker->transform()->position().x;
    }

    GameTest::ScratchFolder folder;
    GameDataSystem* data = nullptr;
    CoinForm* coins = nullptr;
    int completions = 0;
};

TEST_F(EvaluationFormTest, TheTemplateHasEveryPieceAndOpensWithZeroedFigures) {
    // A balance other than zero makes sure the reward counter's "0" below is the reward's own
    // start and not the player's coins.
    data->CoinNum(5);
    auto* form = OpenResult(42, 0.5f, 50.0f);
    ASSERT_NE(form, nullptr);
    ASSERT_NE(coins, nullptr);
    for (bool set : {form->progressShow.get() != nullptr, form->dishtanceShow.get() != nullptr,
                     form->rewardCoinShow.get() != nullptr, form->nextLevelEntrance.get() != nullptr,
                     form->rewardButton.get() != nullptr, form->rewardButtonText.get() != nullptr})
        EXPECT_TRUE(set);
    auto* progress = form->progressShow.get();
    ASSERT_NE(progress->progressBar.get(), nullptr);
    EXPECT_EQ(progress->progressBar->type(), ui::Image::Type::Filled);
    ASSERT_NE(progress->leftMost.get(), nullptr);
    ASSERT_NE(progress->rightMost.get(), nullptr);
    EXPECT_LT(MarkerX(progress->leftMost), MarkerX(progress->rightMost));
    EXPECT_NE(form->nextLevelEntrance->NextLevelButton(), nullptr);
    // The button names the full reward at once, while the counter below it starts from 0 and has
    // yet to count up.
    EXPECT_EQ(form->rewardButtonText->text(), "42");
    EXPECT_EQ(form->rewardCoinShow->rewardShow->text(), "0");
    EXPECT_EQ(form->dishtanceShow->recordShow->text(), "0m");
    EXPECT_FLOAT_EQ(IconX(form), MarkerX(progress->leftMost));
    EXPECT_TRUE(form->rewardButton->interactable());
}

// The three count-ups play one after another, 0.5 s each of game time, at 60 frames a second; each
// wait tests its flag once a frame, so a step starts in the frame after the one before finished.
TEST_F(EvaluationFormTest, CountUpsPlayInTurnAndTheBestIsStoredAfterTheLast) {
    data->PlayerCurrentLevel(1);
    data->SetHighestScore(120);
    // 123.6 m is shown and stored as 124, which beats the 120 set above; half progress keeps the
    // level from being unlocked.
    auto* form = OpenResult(235, 0.5f, 123.6f);
    ASSERT_NE(form, nullptr);
    auto* distance = form->dishtanceShow.get();
    auto* reward = form->rewardCoinShow.get();
    EXPECT_EQ(distance->recordShow->text(), "120m");
    EXPECT_EQ(form->ContentStep(), 1);

    const int distanceFrames = FramesUntil([&] { return distance->IsFinished(); });
    // 0.5 s at 60 frames a second is 30 frames; the tolerance of one allows for rounding in the
    // summed frame times.
    EXPECT_NEAR(distanceFrames, 30, 1);
    EXPECT_EQ(distance->distanceShowText->text(), "124m");
    EXPECT_EQ(reward->rewardShow->text(), "0") << "the reward waits for the distance";

    RunFrame(); // the sequence sees the flag and starts the reward
    EXPECT_EQ(form->ContentStep(), 2);
    RunFor(0.25f);
    const int halfway = std::stoi(reward->rewardShow->text());
    // Only the open range is checked, so the test does not depend on the curve the count-up
    // follows.
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 235);
    const int rewardFrames = FramesUntil([&] { return reward->IsFinished(); });
    // The 15 frames already spent in RunFor(0.25f) belong to the same count-up and are added back.
    EXPECT_NEAR(rewardFrames + 15, 30, 1);
    EXPECT_EQ(reward->rewardShow->text(), "235");
    EXPECT_EQ(data->GetHighestScore(), 120) << "the best is stored after the progress step";

    RunFrame();
    EXPECT_EQ(form->ContentStep(), 3);
    const int progressFrames = FramesUntil([&] { return form->progressShow->IsFinished(); });
    EXPECT_NEAR(progressFrames, 30, 1);
    // Finishing the progress only raises its flag; the sequence needs one more frame to see it,
    // store the best and go back to step 0.
    RunFrame();
    EXPECT_EQ(form->ContentStep(), 0);
    EXPECT_EQ(data->GetHighestScore(), 124);
    EXPECT_FLOAT_EQ(form->progressShow->progressBar->fillAmount(), 0.5f);
}

// Progress decides the next-level entrance, the unlock and where the icon stops.
TEST_F(EvaluationFormTest, ProgressShowsTheEntranceUnlocksAndPlacesTheIcon) {
    struct Case {
        const char* name;
        float percent;
        int currentLevel;
        int unlockedLevel;
        bool entrance;
        // Covering level n raises the unlocked level to at least n + 1 but never lowers it: level
        // 1 with 3 unlocked stays at 3, and the last level adds nothing.
        int unlockedAfter;
        float expectedFill;
        float iconAt; // 0 leftMost … 1 rightMost
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The fill is held between 0 and 1, so 1.3 ends at 1. NaN counts as no progress: empty bar,
    // icon at the left, nothing unlocked.
    const Case cases[] = {
        {"covered, not yet unlocked", 1.0f, 1, 1, true, 2, 1.0f, 1.0f},
        {"covered, already unlocked", 1.0f, 1, 3, true, 3, 1.0f, 1.0f},
        {"beyond the end", 1.3f, 0, 0, true, 1, 1.0f, 1.0f},
        {"just short", 0.999f, 1, 1, false, 1, 0.999f, 0.999f},
        {"last level", 1.0f, 3, 3, false, 3, 1.0f, 1.0f},
        {"no number", nan, 1, 1, false, 1, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data->PlayerCurrentLevel(c.currentLevel);
        data->Level(c.unlockedLevel);
        auto* form = OpenResult(10, c.percent, 10.0f);
        ASSERT_NE(form, nullptr);
        // Entrance and unlock are checked before the count-ups run, because both are settled when
        // the form opens.
        EXPECT_EQ(form->nextLevelEntrance->gameObject()->activeSelf(), c.entrance);
        EXPECT_EQ(data->Level(), c.unlockedAfter);
        FramesUntil([&] { return form->ContentStep() == 0; });
        auto* progress = form->progressShow.get();
        EXPECT_NEAR(progress->progressBar->fillAmount(), c.expectedFill, 1e-4f);
        const float left = MarkerX(progress->leftMost), right = MarkerX(progress->rightMost);
        // The icon's place is interpolated between the markers: with markers at 100 and 300, a
        // share of 0.5 would put it at 200.
        EXPECT_NEAR(IconX(form), left + (right - left) * c.iconAt, 0.01f);
        // The form is closed and given a frame so that the next case goes through a full opening
        // again.
        UIUtility::CloseForm(EvaluationForm::UniqueId());
        RunFrame();
    }
}

TEST_F(EvaluationFormTest, ABestIsStoredRoundedAndOnlyWhenItIsBeaten) {
    struct Case {
        float distance;
        int best;
        int stored;
    };
    // 120.4 rounds to 120 and does not beat an equal best. 120.5 is stored as 120, not 121, so a
    // tie goes to the even number.
    for (const Case& c :
         {Case{123.6f, 120, 124}, Case{120.4f, 120, 120}, Case{80.0f, 120, 120}, Case{120.5f, 0, 120}}) {
        SCOPED_TRACE(c.distance);
        data->SetHighestScore(c.best);
        auto* form = OpenResult(0, 0.2f, c.distance);
        ASSERT_NE(form, nullptr);
        FramesUntil([&] { return form->ContentStep() == 0; });
        EXPECT_EQ(data->GetHighestScore(), c.stored);
        UIUtility::CloseForm(EvaluationForm::UniqueId());
        RunFrame();
    }
}

// The coins fly from the button into the counter (ten coins, 0.05 s apart, 0.7 s each) and are
// credited when the last lands; only then is the race told to go on. Either button does it, once.
TEST_F(EvaluationFormTest, CollectingFliesTheCoinsThenCreditsThemAndCompletesOnce) {
    data->CoinNum(100);
    data->Level(2);
    data->PlayerCurrentLevel(1);
    auto* form = OpenResult(235, 1.0f, 150.0f);
    ASSERT_NE(form, nullptr);
    // The next-level button exists for use here because level 1 was covered in full and is not the
    // last; the test clicks it first and the reward button later.
    ui::Button* next = form->nextLevelEntrance->NextLevelButton();
    next->onClick.Invoke();
    EXPECT_FALSE(form->rewardButton->interactable());
    EXPECT_FALSE(next->interactable());
    // The first coin leaves with the click itself, so the last of ten leaves after nine gaps of
    // 0.05 s.
    EXPECT_EQ(coins->burstCoinAnimator->ItemsOut(), 1);
    RunFor(1.1f); // 9 × 0.05 + 0.7 = 1.15 s
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(data->CoinNum(), 100);
    // Brings the total to 1.2 s, just past the landing of the last coin at 1.15 s.
    RunFor(0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(data->CoinNum(), 335);
    // The other button is tried after the payout, and the 2 s wait would be long enough for a
    // second flight to land and be credited.
    form->rewardButton->onClick.Invoke();
    RunFor(2.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(data->CoinNum(), 335);
}

// With no reward the race goes on at once, and the level flow may already have moved the player to
// the next level when the count-ups end: the best distance must land on the level that was raced.
TEST_F(EvaluationFormTest, NoRewardCompletesAtOnceWithTheBestStoredOnTheRacedLevel) {
    data->PlayerCurrentLevel(1);
    data->Level(1);
    auto* form = OpenResult(0, 1.0f, 88.4f);
    ASSERT_NE(form, nullptr);
    form->rewardButton->onClick.Invoke();
    // No frame has run since the click, so the callback must have been called from within it,
    // while the count-ups are still playing.
    EXPECT_EQ(completions, 1);
    data->PlayerCurrentLevel(2); // what the evaluation does next
    FramesUntil([&] { return form->ContentStep() == 0; });
    // The score is read for the player's current level, which is why the test switches back to
    // level 1 to find the 88 stored there.
    EXPECT_EQ(data->GetHighestScore(), 0) << "level 2 gets no entry of level 1";
    data->PlayerCurrentLevel(1);
    EXPECT_EQ(data->GetHighestScore(), 88);
}

TEST_F(EvaluationFormTest, WithoutTheCoinCounterAClickDoesNothing) {
    auto* form = OpenResult(50, 1.0f, 10.0f);
    ASSERT_NE(form, nullptr);
    UIUtility::CloseForm(CoinForm::UniqueId());
    RunFrame();
    form->rewardButton->onClick.Invoke();
    RunFor(2.0f);
    EXPECT_EQ(completions, 0);
    // The refused click must leave the button usable, so that the reward is neither paid nor lost.
    EXPECT_TRUE(form->rewardButton->interactable());
    EXPECT_EQ(data->CoinNum(), 0);
}

TEST_F(EvaluationFormTest, ASecondOpeningCountsUpAgainFromZero) {
    auto* form = OpenResult(20, 0.4f, 30.0f);
    ASSERT_NE(form, nullptr);
    FramesUntil([&] { return form->ContentStep() == 0; });
    form->rewardButton->onClick.Invoke();
    // Longer than the 1.15 s flight, so the payout is over and the buttons are disabled before the
    // form closes.
    RunFor(1.5f);
    UIUtility::CloseForm(EvaluationForm::UniqueId());
    RunFrame();

    auto* again = OpenResult(7, 0.8f, 60.0f);
    // Since the same object comes back, finished flags, figures or disabled buttons of the first
    // opening would still be there unless opening resets them.
    ASSERT_EQ(again, form) << "the form instance is reused";
    EXPECT_EQ(again->ContentStep(), 1);
    EXPECT_FALSE(again->dishtanceShow->IsFinished());
    EXPECT_EQ(again->rewardCoinShow->rewardShow->text(), "0");
    EXPECT_TRUE(again->rewardButton->interactable());
    EXPECT_FLOAT_EQ(again->progressShow->progressBar->fillAmount(), 0.0f);
    FramesUntil([&] { return again->ContentStep() == 0; });
    EXPECT_EQ(again->dishtanceShow->distanceShowText->text(), "60m");
    EXPECT_EQ(again->rewardCoinShow->rewardShow->text(), "7");
    EXPECT_FLOAT_EQ(again->progressShow->progressBar->fillAmount(), 0.8f);
}

} // namespace
