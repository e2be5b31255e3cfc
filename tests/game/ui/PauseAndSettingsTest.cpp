/*
 * Plays through pausing and the settings panel with the shipped form templates, a real pause
 * system and a settings store in a scratch folder. Focus changes and Back presses go in through
 * the engine's static Application and Input, and the effects are read from the clocks, the open
 * forms, the store and the audio mixer. Forms load over several frames, so the tests run frames
 * between an action and a look at its panel. The last test needs none of this and checks the
 * panel's stepping and text rules alone.
 */
#include "game/core/SystemEntry.h"
#include "game/data/PlayerSettingsSystem.h"
#include "game/ui/PauseSystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/HomeForm.h"
#include "game/ui/forms/PauseForm.h"
#include "game/ui/forms/SettingsForm.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/game/data/ScratchFolder.h"
#include "tests/game/ui/FormTemplateFixture.h"

#include <gtest/gtest.h>

using Game::SystemBase;
using Game::UI::PauseForm;
using Game::UI::PauseSystem;
using Game::UI::SettingsForm;
using Game::UI::UIUtility;

namespace {

// The shipped settings and pause templates, opened as the game opens them, over the pause system
// and the settings store of a scratch data folder.
class PauseAndSettingsTest : public GameTest::FormTemplateFixture {
protected:
    void SetUp() override {
        FormTemplateFixture::SetUp();
        // The mixer is static and shared between tests, so it is reset before the settings store
        // is created and again at the end.
        engine::AudioMixer::Reset();
        RegisterPictureLoader();
        settings = SystemBase::Create<Game::GameSystem::PlayerSettingsSystem>(folder.File("settings.json"));
        pause = SystemBase::Create<PauseSystem>();
        engine::Input::Install();
    }
    void TearDown() override {
        // The focus is process-wide too. A test that stops at a failed assertion while unfocused
        // would otherwise pass that state on to the next one.
        engine::Application::SetFocus(true);
        FormTemplateFixture::TearDown();
        engine::AudioMixer::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            RunFrame();
    }
    // Looks the form up anew on each call and answers null while it is not open.
    template <class T>
    T* Form() {
        return UIUtility::GetForm<T>(T::UniqueId());
    }

    GameTest::ScratchFolder folder;
    Game::GameSystem::PlayerSettingsSystem* settings = nullptr;
    PauseSystem* pause = nullptr;
};

TEST_F(PauseAndSettingsTest, LosingFocusFreezesTheGameUntilThePlayerResumes) {
    // Lets the game run a little first, so the two clocks are read from a running game.
    Frames(2);
    const double before = engine::Time::timeAsDouble();
    const double fixedBefore = engine::Time::fixedTime();
    engine::Application::SetFocus(false);
    // The pause holds as soon as the focus call returns, before any frame has run; the panel
    // itself needs frames to load.
    EXPECT_TRUE(pause->IsPaused());
    Frames(30);
    ASSERT_NE(Form<PauseForm>(), nullptr) << "the pause panel is up";
    // Scaled time and the physics steps stand still, whatever the game's own time scale says.
    engine::Time::SetTimeScale(1.0f);
    Frames(10);
    // Compared exactly, since even one small step during the pause would be wrong.
    EXPECT_EQ(engine::Time::timeAsDouble(), before);
    EXPECT_EQ(engine::Time::fixedTime(), fixedBefore);
    EXPECT_EQ(engine::Time::deltaTime(), 0.0f);
    EXPECT_GT(engine::Time::unscaledDeltaTime(), 0.0f) << "the panel's own tweens run on";

    // Back in front: still paused behind the panel.
    engine::Application::SetFocus(true);
    Frames(5);
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_EQ(engine::Time::timeAsDouble(), before);

    ASSERT_NE(Form<PauseForm>()->resumeButton.get(), nullptr);
    // Resuming ends the pause within the click, while the panel gets a few frames to close.
    Form<PauseForm>()->resumeButton->onClick.Invoke();
    EXPECT_FALSE(pause->IsPaused());
    Frames(5);
    EXPECT_FALSE(UIUtility::IsFormOpened(PauseForm::UniqueId()));
    EXPECT_GT(engine::Time::timeAsDouble(), before);
    EXPECT_GT(engine::Time::fixedTime(), fixedBefore);
}

TEST_F(PauseAndSettingsTest, BackOpensThePausePanelAndBackAgainResumes) {
    engine::Input::QueueBack();
    // A queued Back is taken up in the next frame. The panel may still be loading then, so the
    // check accepts opening as well as open.
    Frames(1);
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_TRUE(UIUtility::IsFormOpenedOrOpening(PauseForm::UniqueId()));
    Frames(10);
    ASSERT_TRUE(UIUtility::IsFormOpened(PauseForm::UniqueId()));
    EXPECT_NE(Form<PauseForm>()->quitButton.get(), nullptr);

    engine::Input::QueueBack();
    Frames(3);
    // Asks both the pause system and the engine's clock, which have to agree after the resume.
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_FALSE(engine::Time::isPaused());
    EXPECT_FALSE(UIUtility::IsFormOpened(PauseForm::UniqueId()));
}

TEST_F(PauseAndSettingsTest, QuitAsksTheApplicationToQuit) {
    engine::Input::QueueBack();
    Frames(10);
    ASSERT_NE(Form<PauseForm>(), nullptr);
    Form<PauseForm>()->quitButton->onClick.Invoke();
    EXPECT_TRUE(engine::Application::isQuitRequested());
}

TEST_F(PauseAndSettingsTest, TheHomeGearOpensTheSettingsAndItsButtonsReachTheStoreAndTheMixer) {
    UIUtility::OpenForm(Game::UI::HomeForm::UniqueId());
    Frames(5);
    auto* homeForm = Form<Game::UI::HomeForm>();
    ASSERT_NE(homeForm, nullptr);
    ASSERT_NE(homeForm->settingsButton.get(), nullptr);
    homeForm->settingsButton->onClick.Invoke();
    Frames(5);
    SettingsForm* panel = Form<SettingsForm>();
    ASSERT_NE(panel, nullptr);
    // Values of a store with nothing saved yet; the sums below start from them.
    EXPECT_EQ(panel->musicValueText->text(), "80%");
    EXPECT_EQ(panel->offsetValueText->text(), "0 MS");

    // Music goes two steps of 0.1 down, 0.8 to 0.6, and effects one step to 0.9. Vibration is
    // toggled off, and four timing steps of 10 ms give 40.
    panel->musicDownButton->onClick.Invoke();
    panel->musicDownButton->onClick.Invoke();
    panel->effectsDownButton->onClick.Invoke();
    panel->vibrationButton->onClick.Invoke();
    for (int i = 0; i < 4; ++i)
        panel->offsetUpButton->onClick.Invoke();
    // Each change must show in the store, the mixer and the panel alike. The volumes are compared
    // with a tolerance because repeated float steps of 0.1 are not exact.
    EXPECT_NEAR(settings->Settings().musicVolume, 0.6f, 1e-6f);
    EXPECT_NEAR(engine::AudioMixer::GroupVolume(engine::AudioGroup::Music), 0.6f, 1e-6f);
    EXPECT_NEAR(engine::AudioMixer::GroupVolume(engine::AudioGroup::Effects), 0.9f, 1e-6f);
    EXPECT_FALSE(settings->Settings().vibration);
    EXPECT_EQ(settings->Settings().shiftTimingOffsetMs, 40);
    EXPECT_EQ(panel->musicValueText->text(), "60%");
    EXPECT_NEAR(panel->musicBar->fillAmount(), 0.6f, 1e-6f);
    EXPECT_EQ(panel->vibrationValueText->text(), "OFF");
    EXPECT_EQ(panel->offsetValueText->text(), "+40 MS");

    // Back closes the settings without pausing the game.
    engine::Input::QueueBack();
    Frames(3);
    EXPECT_FALSE(UIUtility::IsFormOpened(SettingsForm::UniqueId()));
    EXPECT_FALSE(pause->IsPaused());
}

// A step is 0.1 and the result stays within 0 to 1: 0.05 less a step would be -0.05 and becomes 0.
TEST(SettingsFormRules, StepsAndNames) {
    EXPECT_FLOAT_EQ(SettingsForm::StepVolume(0.8f, -1), 0.7f);
    EXPECT_FLOAT_EQ(SettingsForm::StepVolume(0.05f, -1), 0.0f);
    EXPECT_FLOAT_EQ(SettingsForm::StepVolume(1.0f, 1), 1.0f);
    EXPECT_EQ(SettingsForm::VolumeText(0.7f), "70%");
    // With three levels the choice runs in a ring, -1, 0, 1, 2 and back to -1, where -1 stands for
    // automatic.
    const struct {
        int choice, next;
        const char* name;
    } quality[] = {{-1, 0, "AUTO"}, {0, 1, "HIGH"}, {1, 2, "MEDIUM"}, {2, -1, "LOW"}};
    for (const auto& q : quality) {
        EXPECT_EQ(SettingsForm::NextQuality(q.choice, 3), q.next);
        EXPECT_EQ(SettingsForm::QualityText(q.choice, 3), q.name);
    }
    // With five levels the three names do not fit, so the text counts from one: choice 3 reads as
    // level 4. A choice beyond the last level reads as automatic.
    EXPECT_EQ(SettingsForm::QualityText(3, 5), "LEVEL 4");
    EXPECT_EQ(SettingsForm::QualityText(7, 3), "AUTO");
    EXPECT_EQ(SettingsForm::OffsetText(-20), "-20 MS");
}

} // namespace
