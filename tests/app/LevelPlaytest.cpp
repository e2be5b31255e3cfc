// Every level raced headless by the autoplay bot from its own start line, as a player without
// upgrades on the 2D gauge: the race must reach its result (no car left falling or stuck, no
// hang), and the first level must be won by a new player, guided first race included. Prints the
// distance and reward of each level; PLAYTEST_TRACE=1 also prints the car's path every half second,
// PLAYTEST_VARIANT=Default plays another game variant, PLAYTEST_UPGRADES=N adds an upgraded player,
// PLAYTEST_ERROR_MS=E changes the shifting spread.

#include "app/autoplay/AutoplayBot.h"
#include "app/harness/HeadlessGame.h"
#include "game/car/CarEntity.h"
#include "game/data/GameDataSystem.h"
#include "game/level/LevelCarSystem.h"
#include "game/level/SceneManager.h"
#include "game/race/RaceEvaluationSystem.h"
#include "game/race/RaceStartHandleSystem.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Player {
    const char* who;
    bool firstRace;     // a fresh save: the guided first race
    float shiftErrorMs; // the bot's spread around the Perfect window
    int upgrades;       // Power and Boost level
};

struct Outcome {
    bool finished = false;
    float distance = 0.0f, percent = 0.0f;
    int reward = 0, shifts = 0;
};

Outcome Play(int level, const Player& player) {
    const auto dir = std::filesystem::path(testing::TempDir()) / ("level-playtest-" + std::to_string(level));
    std::filesystem::remove_all(dir);
    app::HeadlessGame::Settings gameSettings;
    gameSettings.dataDir = dir.string();
    gameSettings.journal = false;
    app::HeadlessGame game(gameSettings);
    game.EditSave([&](Game::GameSystem::GameDataSystem& data) {
        data.PlayerCurrentLevel(level);
        data.IsFirstRace(player.firstRace);
        data.PowerLevel(player.upgrades);
        data.BoostLevel(player.upgrades);
        // The 2D gauge's variant unless PLAYTEST_VARIANT names another.
        const char* variant = std::getenv("PLAYTEST_VARIANT");
        data.VariantName(variant ? variant : "LogicA");
        data.VariantVersion(1);
    });
    EXPECT_TRUE(game.Launch());
    app::AutoplaySettings settings;
    settings.shiftErrorMs = player.shiftErrorMs;
    settings.seed = 7;
    app::AutoplayBot bot(settings, [] { return Game::Level::LevelCarSystem::CurrentPlayerCar(); });
    engine::Input::SetSource(&bot);
    const auto evaluated = [] {
        const auto* e = Game::Race::RaceEvaluationSystem::Get();
        return e && e->LastReward() != 0;
    };
    if (std::getenv("PLAYTEST_TRACE")) {
        for (int i = 0; i < 240 && !evaluated(); ++i) {
            game.RunUntil(evaluated, game.FramesFor(0.5f));
            if (const auto* car = Game::Level::LevelCarSystem::CurrentPlayerCar()) {
                const auto p = car->transform()->position();
                const auto v = car->Rigidbody()->velocity();
                std::printf("  %5.1f s  at %7.1f %7.1f %7.1f  moving %6.1f %6.1f %6.1f\n", i * 0.5, p.x, p.y,
                            p.z, v.x, v.y, v.z);
            }
        }
    }
    Outcome out;
    // Two minutes of game time is far more than any level's race takes.
    out.finished = game.RunUntil(evaluated, game.FramesFor(120.0f));
    if (out.finished) {
        const auto* e = Game::Race::RaceEvaluationSystem::Get();
        out.distance = e->LastResult().distance;
        out.percent = e->LastResult().percent;
        out.reward = e->LastReward();
    }
    out.shifts = bot.ShiftTaps();
    // Let the bot collect the reward and the flow bring up the next ready screen before quitting:
    // closing the game while forms are still opening leaks their requests (seen under asan).
    const auto ready = [] {
        return Game::Race::RaceStartHandleSystem::Get() != nullptr &&
               Game::Race::RaceEvaluationSystem::Get() == nullptr;
    };
    EXPECT_TRUE(game.RunUntil(ready, game.FramesFor(60.0f))) << "no ready screen after the result";
    game.Step(game.FramesFor(1.0f));
    engine::Input::SetSource(nullptr);
    game.Quit();
    return out;
}

class LevelPlaytest : public ::testing::TestWithParam<int> {};

TEST_P(LevelPlaytest, ANewPlayerFinishesTheRace) {
    const int level = GetParam();
    std::vector<Player> players{{"new player", false, 60.0f, 1}};
    // For tuning: PLAYTEST_ERROR_MS=E shifts with that spread, PLAYTEST_UPGRADES=N races an upgraded
    // player too (Power and Boost level N).
    if (const char* error = std::getenv("PLAYTEST_ERROR_MS"))
        players.front().shiftErrorMs = std::strtof(error, nullptr);
    if (const char* upgrades = std::getenv("PLAYTEST_UPGRADES"))
        players.push_back({"upgraded", false, 60.0f, std::atoi(upgrades)});
    if (level == 0) players.push_back({"first race", true, 60.0f, 1});
    for (const Player& p : players) {
        const Outcome o = Play(level, p);
        std::printf("Lv%d %-10s finished %d  distance %6.1f m  progress %4.2f  reward %4d  shift taps %d\n",
                    level, p.who, o.finished, static_cast<double>(o.distance), static_cast<double>(o.percent),
                    o.reward, o.shifts);
        EXPECT_TRUE(o.finished) << p.who;
        EXPECT_GT(o.distance, 0.0f) << p.who;
        if (level == 0) {
            EXPECT_GE(o.percent, 1.0f) << "a new player wins the first level: " << p.who;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelPlaytest, ::testing::Range(0, 10));

} // namespace
