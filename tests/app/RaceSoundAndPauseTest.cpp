// The sound system and the pause through whole races of the game, played headless by the autoplay
// bot on the first level (water): which sounds a race plays, the hum rising with the car's speed,
// and a pause in the middle of the gauge stage freezing the race until the player resumes.

#include "app/autoplay/AutoplayBot.h"
#include "app/harness/HeadlessGame.h"
#include "game/car/CarEntity.h"
#include "game/data/GameDataSystem.h"
#include "game/data/PlayerSettingsSystem.h"
#include "game/level/LevelCarSystem.h"
#include "game/level/SceneManager.h"
#include "game/race/RaceDecelerationStageSystem.h"
#include "game/race/RaceEvaluationSystem.h"
#include "game/sound/GameSoundSystem.h"
#include "game/sound/SoundIndex.h"
#include "game/ui/PauseSystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/EvaluationForm.h"
#include "game/ui/forms/HomeForm.h"
#include "game/ui/forms/PauseForm.h"
#include "game/ui/forms/SettingsForm.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace SoundIndex = Game::Sound::SoundIndex;
using Game::Sound::GameSoundSystem;

class RaceSoundAndPauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::path(testing::TempDir()) /
              ("race-sound-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        app::HeadlessGame::Settings settings;
        settings.dataDir = dir.string();
        game = std::make_unique<app::HeadlessGame>(settings);
        game->EditSave([this](Game::GameSystem::GameDataSystem& data) {
            data.PlayerCurrentLevel(Level());
            data.IsFirstRace(false);
            data.VariantName("LogicA"); // the 2D gauge, which the bot reads
            data.VariantVersion(1);
        });
        ASSERT_TRUE(game->Launch());
        app::AutoplaySettings player;
        player.shiftErrorMs = 40.0f;
        player.seed = 3;
        bot = std::make_unique<app::AutoplayBot>(
            player, [] { return Game::Level::LevelCarSystem::CurrentPlayerCar(); });
        engine::Input::SetSource(bot.get());
    }
    void TearDown() override {
        engine::Input::SetSource(nullptr);
        engine::Application::SetFocus(true);
        game->Quit();
        std::filesystem::remove_all(dir);
    }
    // The level raced: the first (water) one unless a test says otherwise.
    virtual int Level() const { return 0; }
    static bool Evaluated() {
        const auto* e = Game::Race::RaceEvaluationSystem::Get();
        return e && e->LastReward() != 0;
    }
    static int Count(int index) {
        const GameSoundSystem* sound = GameSoundSystem::Get();
        return sound ? sound->PlayCount(index) : -1;
    }

    std::filesystem::path dir;
    std::unique_ptr<app::HeadlessGame> game;
    std::unique_ptr<app::AutoplayBot> bot;
};

TEST_F(RaceSoundAndPauseTest, ARacePlaysItsSoundsAtTheirMoments) {
    ASSERT_NE(GameSoundSystem::Get(), nullptr);
    // The ready screen: the home loop, no engine yet.
    game->Step(5);
    EXPECT_EQ(GameSoundSystem::Get()->CurrentMusic(), SoundIndex::MusicHome);
    EXPECT_EQ(Count(SoundIndex::EngineHum), 0);

    float highestPitch = 0.0f;
    const auto finished = [&] {
        if (const engine::AudioSource* hum = GameSoundSystem::Get()->HumSource();
            hum && GameSoundSystem::Get()->IsPlaying(SoundIndex::EngineHum))
            highestPitch = std::max(highestPitch, hum->pitch());
        return Evaluated();
    };
    ASSERT_TRUE(game->RunUntil(finished, game->FramesFor(120.0f)));
    engine::Input::SetSource(nullptr); // the bot would start the next race on its own
    EXPECT_EQ(GameSoundSystem::Get()->CurrentMusic(), SoundIndex::MusicWater) << "the level's loop";
    // The player collects the reward: a tap on the button, the coins fly into the counter, and the
    // next level's ready screen comes with the home loop again.
    const std::function<bool()> collectable = [] {
        const auto* result =
            Game::UI::UIUtility::GetForm<Game::UI::EvaluationForm>(Game::UI::EvaluationForm::UniqueId());
        return result && result->rewardButton.get() && result->rewardButton->IsInteractable();
    };
    ASSERT_TRUE(game->RunUntil(collectable, game->FramesFor(20.0f)));
    const int taps = Count(SoundIndex::ButtonTap);
    ASSERT_TRUE(game->TapOn(
        Game::UI::UIUtility::GetForm<Game::UI::EvaluationForm>(Game::UI::EvaluationForm::UniqueId())
            ->rewardButton->gameObject()));
    const auto home = [] { return Game::UI::UIUtility::IsFormOpened(Game::UI::HomeForm::UniqueId()); };
    game->Step(2);
    ASSERT_TRUE(game->RunUntil(home, game->FramesFor(30.0f)));
    game->Step(2);
    EXPECT_EQ(Count(SoundIndex::ButtonTap), taps + 1) << "the button's tap";
    EXPECT_EQ(GameSoundSystem::Get()->CurrentMusic(), SoundIndex::MusicHome);

    const auto shifts = game->JournalOf("event OnPlayerShiftEventArgs");
    const int perfect =
        static_cast<int>(std::count(shifts.begin(), shifts.end(), "event OnPlayerShiftEventArgs Perfect"));
    const int good =
        static_cast<int>(std::count(shifts.begin(), shifts.end(), "event OnPlayerShiftEventArgs Good"));
    const int late =
        static_cast<int>(std::count(shifts.begin(), shifts.end(), "event OnPlayerShiftEventArgs Late"));
    ASSERT_GT(perfect + good + late, 0) << "the bot shifted";
    EXPECT_EQ(Count(SoundIndex::ShiftPerfect), perfect);
    EXPECT_EQ(Count(SoundIndex::ShiftClick), good);
    EXPECT_EQ(Count(SoundIndex::ShiftLate), late);
    EXPECT_EQ(Count(SoundIndex::CountdownBeep), 3);
    EXPECT_EQ(Count(SoundIndex::CountdownGo), 1);
    EXPECT_EQ(Count(SoundIndex::EngineHum), 1);
    EXPECT_GT(highestPitch, 1.5f) << "the hum rose with the speed";
    EXPECT_GE(Count(SoundIndex::Splash), 1) << "the water level's pool";
    EXPECT_GE(Count(SoundIndex::CoinTick), 1) << "the reward reached the counter";
}

TEST_F(RaceSoundAndPauseTest, LosingFocusMidRaceFreezesItUntilResume) {
    const auto gauge = [] {
        const auto* car = Game::Level::LevelCarSystem::CurrentPlayerCar();
        return car && car->transform()->position().z > 30.0f;
    };
    ASSERT_TRUE(game->RunUntil(gauge, game->FramesFor(60.0f))) << "the race is under way";
    const auto* car = Game::Level::LevelCarSystem::CurrentPlayerCar();
    ASSERT_NE(car, nullptr);

    engine::Application::SetFocus(false);
    game->Step(10);
    ASSERT_TRUE(Game::UI::UIUtility::IsFormOpened(Game::UI::PauseForm::UniqueId()));
    const float z = car->transform()->position().z;
    const double time = engine::Time::timeAsDouble();
    game->Step(game->FramesFor(3.0f));
    EXPECT_EQ(car->transform()->position().z, z) << "the car stands still";
    EXPECT_EQ(engine::Time::timeAsDouble(), time);
    EXPECT_FALSE(GameSoundSystem::Get()->IsPlaying(SoundIndex::EngineHum)) << "the hum is paused";

    engine::Application::SetFocus(true);
    game->Step(30);
    EXPECT_EQ(car->transform()->position().z, z) << "coming back leaves the game behind its panel";
    Game::UI::PauseSystem::Get()->Resume();
    game->Step(10);
    EXPECT_GT(car->transform()->position().z, z) << "the race goes on";
    EXPECT_TRUE(GameSoundSystem::Get()->IsPlaying(SoundIndex::EngineHum));
    EXPECT_TRUE(game->RunUntil(Evaluated, game->FramesFor(120.0f))) << "and reaches its result";
}

// The ready screen's gear opens the settings panel; neither that tap nor the taps on the panel
// start the race, and the first tap on the screen after the panel closed does.
TEST_F(RaceSoundAndPauseTest, TheGearOpensTheSettingsWithoutStartingTheRace) {
    engine::Input::SetSource(nullptr); // the player's own taps only
    const auto ready = [] { return Game::UI::UIUtility::IsFormOpened(Game::UI::HomeForm::UniqueId()); };
    ASSERT_TRUE(game->RunUntil(ready, game->FramesFor(20.0f)));
    game->Step(game->FramesFor(1.0f));
    auto* home = Game::UI::UIUtility::GetForm<Game::UI::HomeForm>(Game::UI::HomeForm::UniqueId());
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(game->TapOn(home->settingsButton->gameObject()));
    game->Step(5);
    auto* panel = Game::UI::UIUtility::GetForm<Game::UI::SettingsForm>(Game::UI::SettingsForm::UniqueId());
    ASSERT_NE(panel, nullptr) << "the gear opened the settings";
    ASSERT_TRUE(game->TapOn(panel->musicDownButton->gameObject()));
    ASSERT_TRUE(game->TapOn(panel->offsetUpButton->gameObject()));
    const auto* settings = Game::GameSystem::PlayerSettingsSystem::Get();
    ASSERT_NE(settings, nullptr);
    EXPECT_NEAR(settings->Settings().musicVolume, 0.7f, 1e-6f);
    EXPECT_EQ(settings->Settings().shiftTimingOffsetMs, 10);
    ASSERT_TRUE(game->TapOn(panel->closeButton->gameObject()));
    game->Step(5);
    EXPECT_FALSE(Game::UI::UIUtility::IsFormOpened(Game::UI::SettingsForm::UniqueId()));
    EXPECT_TRUE(game->JournalOf("event OnRaceStartEventArgs").empty()) << "no tap so far started the race";
    EXPECT_TRUE(Game::UI::UIUtility::IsFormOpened(Game::UI::HomeForm::UniqueId()));

    game->Tap();
    game->Step(5);
    EXPECT_EQ(game->JournalOf("event OnRaceStartEventArgs").size(), 1u) << "the screen's tap starts it";
}

// A slope and an air level: each type's music plays from the race start. What the car meets on the
// way (obstacles, trampolines) depends on the level's layout and the bot's line, so it is printed,
// not checked.
class LevelTypeSoundTest : public RaceSoundAndPauseTest, public ::testing::WithParamInterface<int> {
protected:
    int Level() const override { return GetParam(); }
};

TEST_P(LevelTypeSoundTest, TheLevelsMusicAndWhatTheCarMeets) {
    std::vector<int> music;
    const auto finished = [&] {
        const int now = GameSoundSystem::Get()->CurrentMusic();
        if (music.empty() || music.back() != now) music.push_back(now);
        return Evaluated();
    };
    ASSERT_TRUE(game->RunUntil(finished, game->FramesFor(120.0f)));
    const auto* level = Game::Level::SceneManager::Current();
    ASSERT_NE(level, nullptr);
    const int expected =
        level->LevelType() == Game::Level::LevelType::Slope ? SoundIndex::MusicSlope : SoundIndex::MusicAir;
    EXPECT_EQ(music, (std::vector<int>{SoundIndex::MusicHome, expected}));
    std::printf("Lv%d: bounce %d, crash %d, splash %d, NO2 burns %d\n", GetParam(), Count(SoundIndex::Bounce),
                Count(SoundIndex::Crash), Count(SoundIndex::Splash), Count(SoundIndex::No2Burn));
    EXPECT_EQ(Count(SoundIndex::Splash), 0) << "no water on this level";
}

// Lv2 is the first slope level, Lv3 the first air level.
INSTANTIATE_TEST_SUITE_P(SlopeAndAir, LevelTypeSoundTest, ::testing::Values(2, 3));

} // namespace
