/*
 * Exercises the system that measures the frame rate, chooses a quality level and applies it to the
 * render pipeline and to the size the game camera renders at. Level 0 is the most demanding, and a
 * rate that stays below the level's target moves to the next index. The player data is created
 * before the quality system because the stored level is read at start-up. The tests then feed in
 * frames of chosen length and read back the level, the pipeline and the stored value.
 */
#include "game/data/PlayerSettingsSystem.h"
#include "game/entity/OnQualityLevelChangedEventArgs.h"
#include "game/quality/QualityCameras.h"
#include "platform/app/LogCapture.h"
#include "tests/game/quality/QualityFixture.h"

namespace {

using Game::Quality::QualityConfig;
using Game::Quality::QualitySystem;
using Game::Quality::RenderSize;

class QualitySystemTest : public GameTest::QualityFixture {};

TEST_F(QualitySystemTest, FrameRateIsTheMeanOfTheLastSixtyFrames) {
    Data();
    QualitySystem* q = Quality();
    Frames(60, 1.0f / 40.0f);
    EXPECT_EQ(q->FrameRate(), 40);
    Frames(30, 1.0f / 60.0f);
    // The frame times are averaged, not the rates: 30/40 + 30/60 = 1.25 s over 60 frames is 1/48
    // s. Averaging the rates would give 50.
    EXPECT_EQ(q->FrameRate(), 48) << "half the window at 40, half at 60: mean 1/48 s";
    Frames(60, 1.0f / 60.0f);
    EXPECT_EQ(q->FrameRate(), 60) << "the older frames have left the window";
}

TEST_F(QualitySystemTest, LevelsAreSortedByTargetAndAppliedToThePipeline) {
    // Listed out of order on purpose. Sorting by falling target gives 45, 35, 1, so an index into
    // the sorted list is the level number.
    setting->configs = {QualityConfig(1, 480, false, false), QualityConfig(45, 1080, true, true),
                        QualityConfig(35, 720, false, true)};
    auto* data = Data();
    QualitySystem* q = Quality();
    ASSERT_EQ(q->Configs().size(), 3u);
    EXPECT_EQ(q->Configs()[0].TargetFrameRate(), 45);
    EXPECT_EQ(q->Configs()[2].TargetFrameRate(), 1);
    EXPECT_EQ(q->CurrentQualityLevel(), 0);
    EXPECT_TRUE(pipeline.supportsHDR);
    EXPECT_TRUE(pipeline.supportsMainLightShadows);
    EXPECT_EQ(q->GameCameraPreferRenderingSize(), (RenderSize{1080, 1920}));
    EXPECT_TRUE(QualitySystem::IsNativeWidth(1080)) << "the 1080 level renders natively on a 1080 phone";
    EXPECT_EQ(data->QualityLevel(), 0);
}

TEST_F(QualitySystemTest, StaysBelowTargetForTheThresholdToStepDown) {
    auto* data = Data();
    QualitySystem* q = Quality();
    int changes = 0;
    int lastLevel = -1;
    struct Listener {
        int* changes;
        int* lastLevel;
        void On(const void*, fw::GameEventArgs& e) {
            if (auto* changed = Game::GameEvent::OnQualityLevelChangedEventArgs::From(e)) {
                ++*changes;
                *lastLevel = changed->qualityLevel;
            }
        }
    } listener{&changes, &lastLevel};
    const int id = Game::GameEvent::OnQualityLevelChangedEventArgs::UniqueId();
    // The listener joins after the system has started and still hears the start-up notice, because
    // events are delivered in a later frame and not at the moment they are raised.
    events->Subscribe(id, fw::GameEventHandler::Bind<&Listener::On>(&listener));

    // 40 fps against a target of 45 for 7.5 s: not yet.
    Frames(300, 1.0f / 40.0f);
    EXPECT_EQ(q->CurrentQualityLevel(), 0);
    // A burst of fast frames while the game is frozen: the rate recovers, the timer starts over,
    // and frozen time does not count.
    engine::Time::SetTimeScale(0.0f);
    // Sixty frames replace the whole window, so the rate reads 50 although game time stands still:
    // the rate is taken from real time, the timer from scaled time.
    Frames(60, 1.0f / 50.0f);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_GE(q->FrameRate(), 45);
    Frames(300, 1.0f / 40.0f); // 7.5 s more, most of it below target again
    EXPECT_EQ(q->CurrentQualityLevel(), 0) << "the timer was reset by the good frames";
    // The window still holds fast frames at first, so the rate drops below 45 only after about 0.7
    // s. That leaves some 6.8 s of the previous 7.5 s, short of the 8 s threshold; these 3 s carry
    // it past.
    Frames(120, 1.0f / 40.0f);
    EXPECT_EQ(q->CurrentQualityLevel(), 1) << "8 s without interruption";
    EXPECT_EQ(data->QualityLevel(), 1) << "stored for the next launch";
    EXPECT_FALSE(pipeline.supportsHDR);
    EXPECT_EQ(q->GameCameraPreferRenderingSize(), (RenderSize{720, 1280}));
    RunFrame();
    EXPECT_EQ(lastLevel, 1);
    EXPECT_EQ(changes, 2) << "the level at start-up, then the step down";
    // The listener is a local object, so it has to be unsubscribed before the test returns, with
    // the same method and object it was bound with.
    events->Unsubscribe(id, fw::GameEventHandler::Bind<&Listener::On>(&listener));
}

TEST_F(QualitySystemTest, TheLastLevelIsTheFloor) {
    Data(2);
    QualitySystem* q = Quality();
    // 40 s at 10 fps is several times the threshold, yet there is no level after 2 to step to.
    Frames(400, 1.0f / 10.0f);
    EXPECT_EQ(q->CurrentQualityLevel(), 2);
    EXPECT_FALSE(pipeline.supportsMainLightShadows);
}

TEST_F(QualitySystemTest, AStoredLevelOutsideTheListStartsAtTheNearestOne) {
    struct Case {
        int stored, level;
    };
    const Case cases[] = {{7, 2}, {3, 2}, {-1, 0}};
    for (const Case& c : cases) {
        auto* data = Data(c.stored);
        QualitySystem* q = Quality();
        EXPECT_EQ(q->CurrentQualityLevel(), c.level) << c.stored;
        // The corrected level is also written back, so a stored 7 becomes 2 and a stored -1
        // becomes 0.
        EXPECT_EQ(data->QualityLevel(), c.level);
        EXPECT_NE(q->CurrentConfig(), nullptr);
        // Both systems are removed and a frame is run so that the next case starts with new ones.
        q->RemoveSelf();
        data->RemoveSelf();
        RunFrame();
    }
}

TEST_F(QualitySystemTest, ScreenSizesGiveRenderScaleAndSize) {
    struct Case {
        int width, height, level;
        float renderScale;
        RenderSize size;
        bool native;
    };
    // The render scale limits the width to 1080 pixels whatever the level: 1080 / 1440 = 0.75, and
    // narrower screens stay at 1. The camera takes the smaller of the level's width and that
    // limited width, and its height follows the shape of the picture: 960 × 480 / 540 = 853.3,
    // rounded to 853. Native means that the camera width equals the limited width, which is why
    // 1080 counts as native on a 1440 screen.
    const Case cases[] = {
        {1080, 1920, 0, 1.0f, {1080, 1920}, true},
        {1080, 1920, 1, 1.0f, {720, 1280}, false},
        {1440, 2560, 0, 0.75f, {1080, 1920}, true},
        {1440, 2560, 1, 0.75f, {720, 1280}, false},
        // A desktop window of 540 pixels: never more pixels than it shows.
        {540, 960, 0, 1.0f, {540, 960}, true},
        {540, 960, 1, 1.0f, {540, 960}, true},
        {540, 960, 2, 1.0f, {480, 853}, false},
        // Wider than 9:16: the column (1080 × 1080 × 0.5625 / 1920 = 607.5 → 608 pixels wide).
        {1920, 1080, 2, 1.0f, {480, 853}, false},
        // A column of 1064 × 0.5625 = 598.5 pixels rounds to the even 598: 1064 × 480 / 598 = 854.04.
        {1920, 1064, 2, 1.0f, {480, 854}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " level " +
                     std::to_string(c.level));
        engine::Screen::SetSize(c.width, c.height);
        auto* data = Data(c.level);
        QualitySystem* q = Quality();
        EXPECT_FLOAT_EQ(pipeline.renderScale(), c.renderScale);
        EXPECT_EQ(q->GameCameraPreferRenderingSize(), c.size);
        EXPECT_EQ(QualitySystem::IsNativeWidth(c.size.width), c.native);
        q->RemoveSelf();
        EXPECT_FLOAT_EQ(pipeline.renderScale(), 1.0f) << "disabled: back to 1";
        data->RemoveSelf();
        RunFrame();
    }
}

TEST_F(QualitySystemTest, AResizedScreenIsFollowedInTheSameFrame) {
    engine::Screen::SetSize(1080, 1920);
    Data(1);
    QualitySystem* q = Quality();
    EXPECT_EQ(q->GameCameraPreferRenderingSize(), (RenderSize{720, 1280}));
    engine::Screen::SetSize(2560, 1440); // the column is 810 wide
    RunFrame();
    // 720 still fits into a column of 810, and 1440 × 720 / 810 = 1280, so the size stays the same
    // although the screen changed.
    EXPECT_EQ(q->GameCameraPreferRenderingSize(), (RenderSize{720, 1280}));
    engine::Screen::SetSize(1600, 2000); // the column: 1125 wide → render scale 0.96
    RunFrame();
    EXPECT_NEAR(pipeline.renderScale(), 1080.0f / 1125.0f, 1e-5f);
    EXPECT_EQ(q->GameCameraPreferRenderingSize(), (RenderSize{720, 1280}));
    // A 9:16 column would need 1200 × 0.5625 = 675 pixels, more than the screen has, so the full
    // 600 are used. That is below the level's 720.
    engine::Screen::SetSize(600, 1200); // narrower than the level: native
    RunFrame();
    EXPECT_EQ(q->GameCameraPreferRenderingSize().width, 600);
    EXPECT_TRUE(QualitySystem::IsNativeWidth(q->GameCameraPreferRenderingSize().width));
}

TEST_F(QualitySystemTest, WithoutASettingTheBuiltInLevelsServe) {
    // Cleared before the quality system is created, which builds its list of levels at start-up.
    Game::SettingUtility::SetQualitySetting(nullptr);
    Data();
    QualitySystem* q = Quality();
    EXPECT_EQ(q->Configs().size(), 3u);
    EXPECT_EQ(q->GameCameraPreferRenderingSize(), (RenderSize{1080, 1920}));
}

} // namespace

namespace {

// The settings panel's quality choice: a fixed level holds however slow the frames, automatic
// adapts again from the level in force, and a level the list lacks counts as automatic.
TEST_F(QualitySystemTest, ThePlayersChoiceFixesALevelUntilItIsAutomaticAgain) {
    Data(0);
    auto* settings =
        Game::SystemBase::Create<Game::GameSystem::PlayerSettingsSystem>(folder.File("settings.json"));
    // Set before the quality system exists, so the choice is picked up at start-up and not through
    // the settings event.
    settings->SetQuality(1);
    QualitySystem* q = Quality();
    EXPECT_EQ(q->PlayerChoice(), 1);
    EXPECT_EQ(q->CurrentQualityLevel(), 1) << "the choice read at start-up, over the stored level";
    EXPECT_EQ(q->GameCameraPreferRenderingSize(), (RenderSize{720, 1280}));
    Frames(600, 1.0f / 10.0f); // 60 s at 10 fps
    EXPECT_EQ(q->CurrentQualityLevel(), 1) << "a fixed level does not step down";

    settings->SetQuality(0); // through the settings event, as the panel does it
    Frames(1, 1.0f / 60.0f);
    EXPECT_EQ(q->CurrentQualityLevel(), 0);
    EXPECT_TRUE(pipeline.supportsHDR);

    settings->SetQuality(Game::PlayerSettings::QualityAuto);
    // 40 s leaves room for two steps of 8 s each, from level 0 down to the last one.
    Frames(400, 1.0f / 10.0f);
    EXPECT_EQ(q->CurrentQualityLevel(), 2) << "automatic steps down again";

    // Capture begins just before the call, so the single line expected below can only come from
    // the rejected choice.
    fw::LogCapture log;
    q->ApplyPlayerChoice(9);
    EXPECT_EQ(q->PlayerChoice(), Game::PlayerSettings::QualityAuto);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("chosen quality level 9 is outside 0..2"), std::string::npos);
}

} // namespace
