#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/RaceRun.h"
#include "app/autoplay/RaceSession.h"
#include "app/harness/HeadlessGame.h"
#include "game/car/CarEntity.h"
#include "game/car/components/CarPointerControl.h"
#include "game/data/GameDataSystem.h"
#include "game/level/LevelCarSystem.h"
#include "game/race/LevelMainSystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/HudForms.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Time.h"
#include "platform/math/Random.h"
#include "tests/game/data/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Game::GameSystem::GameDataSystem;
using Game::GameSystem::LevelMainSystem;

Game::Car::CarEntity* PlayerCar() { return Game::Level::LevelCarSystem::CurrentPlayerCar(); }

// The game from a fresh save on the 2D gauge (variant LogicA), played by the bot.
class AutoplayTest : public ::testing::Test {
protected:
    static app::HeadlessGame::Settings Settings(const std::string& dataDir) {
        app::HeadlessGame::Settings settings;
        settings.dataDir = dataDir;
        return settings;
    }
    void SetUp() override {
        game.EditSave([](GameDataSystem& data) { data.VariantName("LogicA"); });
        ASSERT_TRUE(game.Launch());
    }
    void TearDown() override {
        engine::Input::SetSource(nullptr);
        game.Quit();
    }

    // Plays `races` races with the bot; `each` looks at the game after every frame.
    void Play(const app::AutoplaySettings& settings, int races, const std::function<void()>& each) {
        app::AutoplayBot bot(settings, PlayerCar);
        engine::Input::SetSource(&bot);
        app::RaceSession session(races, 300.0);
        do {
            game.Step();
            if (each) each();
        } while (session.AfterFrame());
        engine::Input::SetSource(nullptr);
        failure = session.Failure();
        played = session.Races();
    }

    GameTest::ScratchFolder folder;
    app::HeadlessGame game{Settings(folder.path())};
    std::string failure;
    std::vector<app::RaceRecord> played;
};

// The first race stops time when the pointer first reaches the Perfect window, shows the hint,
// runs again on the shift, and the guide ends with the first race; the race then finishes and the
// next level loads.
TEST_F(AutoplayTest, AFirstRaceFromAFreshSaveIsGuidedAndFinishes) {
    ASSERT_TRUE(GameDataSystem::Get()->IsFirstRace());
    long frozenFrames = 0;
    bool frozeOnPerfect = true;
    bool hintWhileFrozen = true;
    app::AutoplaySettings settings;
    settings.seed = 3;
    Play(settings, 1, [&] {
        if (engine::Time::timeScale() > 0.0f) return;
        ++frozenFrames;
        Game::Car::CarEntity* car = PlayerCar();
        auto* pointer =
            car ? car->GetComponent<Game::Car::CarPointerControl>(Game::Car::CarPointerControl::UniqueId())
                : nullptr;
        frozeOnPerfect =
            frozeOnPerfect && pointer && pointer->GetShiftType() == Game::Car::ShiftType::Perfect;
        auto* guide = Game::UI::UIUtility::GetForm<Game::UI::GuideForm>(Game::UI::GuideForm::UniqueId());
        hintWhileFrozen = hintWhileFrozen && guide && guide->FirstShiftGuide()->activeSelf() &&
                          !guide->ShiftBlocker()->activeSelf();
    });
    ASSERT_EQ(failure, "");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(played[0].guided);
    EXPECT_EQ(played[0].level, 0);
    EXPECT_GT(frozenFrames, 0) << "time stood still at the Perfect window";
    EXPECT_TRUE(frozeOnPerfect);
    EXPECT_TRUE(hintWhileFrozen);
    EXPECT_GE(played[0].perfect, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(GameDataSystem::Get()->IsFirstRace());

    // The guide came and went with its form, within the race.
    const auto& journal = game.Journal();
    auto at = [&](const std::string& line) {
        return std::find(journal.begin(), journal.end(), line) - journal.begin();
    };
    const auto end = static_cast<long>(journal.size());
    EXPECT_LT(at("+TutorialGuideSystem"), at("event OnRaceStartEventArgs"));
    EXPECT_LT(at("open GuideForm"), at("event OnRaceStartEventArgs"));
    EXPECT_LT(at("event OnPlayerShiftEventArgs Perfect"), at("-TutorialGuideSystem"));
    EXPECT_LT(at("-TutorialGuideSystem"), end);
    EXPECT_LT(at("close GuideForm"), at("open EvaluationForm"));

    ASSERT_TRUE(game.RunUntil([] {
        auto* flow = LevelMainSystem::Get();
        return flow && flow->Status() == LevelMainSystem::LoadStatus::Loaded &&
               flow->CurrentLevelName() == "Lv1";
    }));
    EXPECT_EQ(GameDataSystem::Get()->CoinNum(), played[0].coins);
}

// What RunRaces prints on its output, a line each; `exitCode` takes what it returns.
std::vector<std::string> RunRaceLines(const app::RaceRunSettings& settings, int& exitCode) {
    std::FILE* out = std::tmpfile();
    exitCode = app::RunRaces(settings, out, stderr);
    std::rewind(out);
    std::vector<std::string> lines;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out))
        lines.emplace_back(buffer);
    std::fclose(out);
    return lines;
}

// The lines `gearrush --races N --seed S` prints: the same seed gives the same race lines, each
// from a fresh save of its own, and the summary ends with the ratio of simulated to wall time.
TEST(RaceRunTest, TheSameSeedReplaysTheSameRaces) {
    auto run = [](std::uint32_t seed) {
        app::RaceRunSettings settings;
        settings.races = 2;
        settings.bot.seed = seed;
        settings.bot.shiftErrorMs = 120.0f;
        int exitCode = -1;
        std::vector<std::string> lines = RunRaceLines(settings, exitCode);
        EXPECT_EQ(exitCode, 0);
        return lines;
    };
    const std::vector<std::string> first = run(11);
    const std::vector<std::string> again = run(11);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].rfind("race 1 level=0 guided=yes ", 0), 0u) << first[0];
    EXPECT_EQ(first[1].rfind("race 2 ", 0), 0u) << first[1];
    EXPECT_EQ(first[2].rfind("summary: races=2 ", 0), 0u) << first[2];
    EXPECT_NE(first[2].find(" realtime_ratio="), std::string::npos);
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(first[0], again[0]);
    EXPECT_EQ(first[1], again[1]);
}

// Undrawn frames skip the effects (particles, trails, the buoys' bobbing), never the race: the
// same seed plays the same races drawn and undrawn, over levels with buoys and splashes.
TEST(RaceRunTest, UndrawnFramesPlayTheSameRacesAsDrawnOnes) {
    auto run = [](bool draws) {
        math::Random::Default().Seed(5);
        GameTest::ScratchFolder folder;
        app::HeadlessGame::Settings settings;
        settings.dataDir = folder.path();
        settings.journal = false;
        settings.draws = draws;
        app::HeadlessGame game(settings);
        EXPECT_TRUE(game.Launch());
        EXPECT_EQ(engine::PlayerLoop::Drawing(), draws);
        app::AutoplaySettings player;
        player.seed = 5;
        player.shiftErrorMs = 90.0f;
        app::AutoplayBot bot(player, PlayerCar);
        engine::Input::SetSource(&bot);
        app::RaceSession session(2, 300.0);
        do {
            game.Step();
        } while (session.AfterFrame());
        engine::Input::SetSource(nullptr);
        EXPECT_EQ(session.Failure(), "");
        std::vector<std::string> lines;
        for (const app::RaceRecord& race : session.Races())
            lines.push_back(app::FormatRace(race));
        game.Quit();
        EXPECT_TRUE(engine::PlayerLoop::Drawing()) << "quitting leaves the loop drawing again";
        return lines;
    };
    const std::vector<std::string> drawn = run(true);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(run(false), drawn);
}

// A run of races spends its coins between races: the cheapest upgrade the coins cover, again while
// they cover one, and never more than the coins (the second race starts with what the first earned,
// less what the upgrades cost).
TEST(RaceRunTest, TheBotBuysUpgradesBetweenRaces) {
    app::RaceRunSettings settings;
    settings.races = 3;
    settings.bot.seed = 3;
    settings.bot.buyUpgrades = true;
    int exitCode = -1;
    const std::vector<std::string> lines = RunRaceLines(settings, exitCode);
    ASSERT_EQ(exitCode, 0);
    ASSERT_EQ(lines.size(), 4u);
    auto levels = [](const std::string& line) {
        int power = -1, boost = -1, gold = -1;
        const auto at = line.find("upgrades=");
        EXPECT_NE(at, std::string::npos) << line;
        if (at != std::string::npos)
            std::sscanf(line.c_str() + at, "upgrades=power:%d,boost:%d,gold:%d", &power, &boost, &gold);
        return power + boost + gold;
    };
    // The first race is guided and has no upgrade buttons; its reward buys at least one for the next.
    EXPECT_LT(levels(lines[0]), levels(lines[1])) << lines[0] << lines[1];
    EXPECT_LE(levels(lines[1]), levels(lines[2])) << lines[1] << lines[2];
    for (const auto& line : lines)
        EXPECT_EQ(line.find("coins=-"), std::string::npos) << line;
}

} // namespace
