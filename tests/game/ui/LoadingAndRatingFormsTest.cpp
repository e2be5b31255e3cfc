/*
 * Runs the loading percentage and the star rating window against small templates assembled in
 * code. SetUp fills the two template logics with the texts, images and colours they need. Open
 * then starts a form, lets its load arrive and runs one frame, after which the tests click
 * controls and step time by hand. Requests to the store are read from the debug log, which a sink
 * copies into the fixture for as long as a test runs.
 */
#include "game/core/GameLogicException.h"
#include "game/data/GameDataSystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/AppScoreForm.h"
#include "game/ui/forms/LoadingForm.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventData.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/data/ScratchFolder.h"
#include "tests/game/ui/UIFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Game::UI::AppScoreForm;
using Game::UI::LoadingForm;
using Game::UI::UIUtility;

namespace {

// The two colours must differ, because the star checks tell lit from unlit by comparing against
// them.
const math::Color kOn(1.0f, 0.8f, 0.2f, 1.0f);
const math::Color kOff(0.3f, 0.3f, 0.3f, 1.0f);

class LoadingAndRatingFormsTest : public GameTest::UIFixture {
protected:
    void SetUp() override {
        // The base comes first: AddTemplate needs the launch object and the loader it prepares.
        UIFixture::SetUp();
        tween::Tweens::Install();
        // The sink captures this fixture and writes into log, so TearDown has to remove it before
        // the fixture is destroyed.
        sink =
            engine::Debug::AddSink([this](engine::Debug::Level, std::string_view m) { log.emplace_back(m); });

        auto* loading = AddTemplate<LoadingForm>("LoadingForm");
        loading->progressText =
            engine::GameObject::Create("Progress", loading->transform())->AddComponent<ui::Text>();

        rating = AddTemplate<AppScoreForm>("AppScoreForm");
        auto* window = engine::GameObject::Create("Window", rating->transform());
        rating->windowRoot = window->AddComponent<ui::RectTransform>();
        // Five stars are required: OnInit throws for a template with four, as the last test shows.
        for (int i = 0; i < 5; ++i)
            rating->starImages.emplace_back(
                engine::GameObject::Create("Star" + std::to_string(i), window->transform())
                    ->AddComponent<ui::Image>());
        rating->submitText =
            engine::GameObject::Create("Submit", window->transform())->AddComponent<ui::Text>();
        rating->cancelText =
            engine::GameObject::Create("Cancel", window->transform())->AddComponent<ui::Text>();
        rating->activeStarColor = kOn;
        rating->deActiveStarColor = kOff;
    }
    void TearDown() override {
        // Removed before the base tears down, so messages logged during the shutdown are no longer
        // recorded.
        engine::Debug::RemoveSink(sink);
        tween::Tweens::Reset();
        UIFixture::TearDown();
    }

    // Returns null when the form did not open or is of another class. The one frame run here also
    // advances whatever the form starts on opening, such as the pop-in.
    template <class T>
    T* Open() {
        UIUtility::OpenForm(T::UniqueId());
        loader.Finish();
        RunFrame();
        return UIUtility::GetForm<T>(T::UniqueId());
    }
    // Steps of a fixed 0.05 s make durations countable: 0.3 s is six frames.
    static void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine::PlayerLoop::RunFrame(0.05f);
    }
    // Calls the trigger's handler directly, without any pointer hit test. The control must already
    // carry an EventTrigger; SetUp adds none, so this works on the controls of an opened form.
    static void Click(engine::Component* control) {
        ui::PointerEventData data;
        control->gameObject()->GetComponent<ui::EventTrigger>()->OnPointerClick(data);
    }
    // Counts the log lines holding the store link since the log was last cleared.
    int StoreRequests() const {
        int n = 0;
        for (const auto& line : log)
            if (line.find(AppScoreForm::StoreLink()) != std::string::npos) ++n;
        return n;
    }

    // Outlives the systems, which save into it when they shut down.
    GameTest::ScratchFolder folder;
    // The template's logic, which SetUp fills and the last test initialises directly.
    AppScoreForm* rating = nullptr;
    std::vector<std::string> log;
    engine::Debug::SinkId sink = 0;
};

TEST_F(LoadingAndRatingFormsTest, LoadingShowsAClampedTwoDigitPercentage) {
    LoadingForm* form = Open<LoadingForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->progressText->text(), "00%");
    struct Case {
        int in;
        int stored;
        const char* shown;
    };
    // The values go up and down between the limits, so each result must come from its own call:
    // 150 is stored as 100, and the following -5 as 0, shown with two digits.
    for (const Case& c : {Case{5, 5, "05%"}, Case{150, 100, "100%"}, Case{-5, 0, "00%"}, Case{42, 42, "42%"},
                          Case{100, 100, "100%"}}) {
        form->UpdateProgress(c.in, 0.0f);
        EXPECT_EQ(form->currentProgress, c.stored) << c.in;
        EXPECT_EQ(form->progressText->text(), c.shown) << c.in;
    }
    // A reopened form starts from nothing again.
    UIUtility::CloseForm(LoadingForm::UniqueId());
    // The result is not taken: form still points at the first instance, so the check below relies
    // on a closed instance being kept and opened again.
    Open<LoadingForm>();
    EXPECT_EQ(form->progressText->text(), "00%");
}

TEST_F(LoadingAndRatingFormsTest, LoadingCountsOverItsDurationAndANewCallCountsOnFromTheValueReached) {
    LoadingForm* form = Open<LoadingForm>();
    form->UpdateProgress(10, 0.0f);
    form->UpdateProgress(50, 0.3f);
    // Three frames are 0.15 s, half of the duration. The checks demand a value strictly between 10
    // and 50, which leaves the exact curve open.
    Frames(3);
    const int reached = form->currentProgress;
    EXPECT_GT(reached, 10);
    EXPECT_LT(reached, 50);
    EXPECT_EQ(form->progressText->text(), LoadingForm::FormatProgress(reached));

    // Counting down to 20 from where the first count stopped, never back from 10 or on to 50.
    form->UpdateProgress(20, 0.3f);
    // A single frame may leave the whole number where it was, hence "at most reached"; staying
    // above 20 shows that the count did not jump to its target.
    Frames(1);
    EXPECT_LE(form->currentProgress, reached);
    EXPECT_GT(form->currentProgress, 20);
    // With the frame before, this makes seven frames or 0.35 s, just past the 0.3 s duration.
    Frames(6);
    EXPECT_EQ(form->currentProgress, 20);
    EXPECT_EQ(form->progressText->text(), "20%");
    // Another 0.3 s would reveal a first count still running towards 50.
    Frames(6);
    EXPECT_EQ(form->currentProgress, 20);
}

TEST_F(LoadingAndRatingFormsTest, TheStoreLinkIsTheMarketPageOfTheApplicationsIdentifier) {
    EXPECT_EQ(AppScoreForm::StoreLink(), "market://details?id=com.gearrush.game");
}

TEST_F(LoadingAndRatingFormsTest, StarsLightUpToTheChosenOneAndTheWindowPopsIn) {
    AppScoreForm* form = Open<AppScoreForm>();
    ASSERT_NE(form, nullptr);
    // Opened at scale 0 and one frame into the pop-in.
    EXPECT_LT(form->windowRoot->transform()->localScale().x, 0.5f);
    for (auto& star : form->starImages)
        EXPECT_EQ(star->color(), kOff);
    // The fourth star and then the second: the later click lowers the count from four to two, so
    // stars three and four must go dark again.
    Click(form->starImages[3].get());
    Click(form->starImages[1].get());
    EXPECT_EQ(form->currentActiveStarCount, 2);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(form->starImages[static_cast<std::size_t>(k)]->color(), k < 2 ? kOn : kOff) << k;
    // Eight frames are 0.4 s, by which time the pop-in must have ended at full scale.
    Frames(8);
    EXPECT_EQ(form->windowRoot->transform()->localScale(), math::Vector3::one);
}

TEST_F(LoadingAndRatingFormsTest, OnlyFourOrFiveStarsSendThePlayerToTheStoreAndEveryAnswerCloses) {
    struct Case {
        int stars; // 0 = cancel after choosing five
        bool submit;
        int storeRequests;
    };
    // With stars at 0 no star is clicked and submit is pressed with nothing chosen. The cancel
    // case picks five first, so the missing request can be put down to cancel alone.
    for (const Case& c : {Case{5, true, 1}, Case{4, true, 1}, Case{3, true, 0}, Case{1, true, 0},
                          Case{0, true, 0}, Case{5, false, 0}}) {
        // Cleared for each case, so requests of an earlier case are not counted again.
        log.clear();
        AppScoreForm* form = Open<AppScoreForm>();
        ASSERT_NE(form, nullptr);
        // Star numbers start at one and the list at zero: five stars means a click on element 4.
        if (c.stars > 0) Click(form->starImages[static_cast<std::size_t>(c.stars - 1)].get());
        Click(c.submit ? form->submitText.get() : form->cancelText.get());
        RunFrame();
        EXPECT_EQ(StoreRequests(), c.storeRequests) << c.stars << (c.submit ? " submit" : " cancel");
        EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(AppScoreForm::UniqueId())) << c.stars;
    }
}

TEST_F(LoadingAndRatingFormsTest, TheRatingWindowOpensOnceAfterTheThirdFinishedRace) {
    // Going on to 6 rules out a window that returns after every third race.
    for (int races = 0; races <= 6; ++races)
        EXPECT_EQ(AppScoreForm::ShouldOpenAfterRace(races), races == 3) << races;

    // Without the player's data nothing opens.
    EXPECT_FALSE(AppScoreForm::OpenIfDueAfterRace());
    auto* data = Game::SystemBase::Create<Game::GameSystem::GameDataSystem>(folder.File("save.dat"),
                                                                            std::vector<std::uint8_t>{});
    std::vector<int> openedAfter;
    for (int race = 1; race <= 6; ++race) {
        data->TotalRoundNum(race); // the evaluation counts the race first
        if (AppScoreForm::OpenIfDueAfterRace()) openedAfter.push_back(race);
        loader.Finish();
        RunFrame();
        if (UIUtility::IsFormOpened(AppScoreForm::UniqueId())) {
            EXPECT_EQ(race, 3);
            // Closes the window before the next race, so a later opening would be a new one.
            Click(UIUtility::GetForm<AppScoreForm>(AppScoreForm::UniqueId())->cancelText.get());
            RunFrame();
        }
    }
    // Holds the races for which the method answered true; the block above checks the window
    // itself.
    EXPECT_EQ(openedAfter, std::vector<int>{3});
}

TEST_F(LoadingAndRatingFormsTest, ARatingWindowWithoutFiveStarsFailsAtInitNamingTheCount) {
    rating->starImages.pop_back();
    try {
        // Called directly on the template, so the exception reaches this test without passing
        // through the form manager. The message says that the number of stars is incorrect and
        // ends with the count found, 4.
        rating->OnInit(fw::UserData{});
        FAIL() << "no exception";
    } catch (const Game::GameLogicException& e) {
        EXPECT_EQ(std::string(e.what()), "评价窗口的星星数量不正确： 4");
    }
}

} // namespace
