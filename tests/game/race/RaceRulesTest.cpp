// The race stages' own rules, without a level: how far the car got and what it earns, when a
// coasting car counts as at rest, and the race's frame counter.

#include "game/level/LevelType.h"
#include "game/race/CarDecelerationCompleteHandler.h"
#include "game/race/RaceAverageFPSCounter.h"
#include "game/race/RaceEvaluationSystem.h"
#include "tests/game/core/GameCoreFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Game::Level::LevelType;
using Game::Race::CarDecelerationCompleteHandler;
using Game::Race::RaceAverageFPSCounter;
using Game::Race::RaceEvaluationSystem;

TEST(RaceEvaluationRules, DistanceAndProgressByLevelType) {
    struct Case {
        const char* what;
        LevelType type;
        float x, y, z, accelerationEnd, areaLength;
        float distance, percent;
    };
    const Case cases[] = {
        {"water: along Z", LevelType::Water, 3, 4, 250, 100, 200, 150, 0.75f},
        {"water: the whole pool", LevelType::Water, 0, 0, 300, 100, 200, 200, 1.0f},
        {"slope: straight line from (0, 0, end)", LevelType::Slope, 0, -30, 140, 100, 100, 50, 0.5f},
        {"air: always covered", LevelType::Air, 0, 0, 120, 100, 500, 20, 1.0f},
        // Dividing by a zero length gave NaN: neither the next-level button nor the unlock.
        {"no area to cover", LevelType::Water, 0, 0, 130, 100, 0, 30, 1.0f},
        {"no area, stopped on the end", LevelType::Water, 0, 0, 100, 100, 0, 0, 1.0f},
        {"negative length counts as none", LevelType::Slope, 0, 0, 110, 100, -5, 10, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = RaceEvaluationSystem::Measure(c.type, c.x, c.y, c.z, c.accelerationEnd, c.areaLength);
        EXPECT_FLOAT_EQ(r.distance, c.distance);
        EXPECT_FLOAT_EQ(r.percent, c.percent);
        EXPECT_TRUE(std::isfinite(r.percent));
    }
}

TEST(RaceEvaluationRules, RewardFollowsTheFormulaWithTheGoldFactorInStepsOfTen) {
    struct Case {
        float distance, multiplier;
        int gold, base, reward;
    };
    const Case cases[] = {
        {123.4f, 1.5f, 9, 50, 235},                                  // round(185.1) + 50
        {123.4f, 1.5f, 10, 50, 420},                                 // round(370.2) + 50
        {123.4f, 1.5f, 1, 50, 235},    {150.0f, 1.5f, 19, 500, 950}, // 150 × 1.5 × 2 + 500
        {150.0f, 1.5f, 20, 500, 1175}, {0.5f, 1.0f, 1, 0, 0},        // halves go to the even neighbour
        {1.5f, 1.0f, 1, 0, 2},         {0.0f, 1.5f, 1, 500, 500},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RaceEvaluationSystem::Reward(c.distance, c.multiplier, c.gold, c.base), c.reward)
            << c.distance << " m, gold " << c.gold;
    // A measurement that went wrong earns the base reward instead of an undefined conversion.
    EXPECT_EQ(RaceEvaluationSystem::Reward(std::numeric_limits<float>::quiet_NaN(), 1.5f, 1, 500), 500);
    EXPECT_EQ(RaceEvaluationSystem::Reward(std::numeric_limits<float>::infinity(), 1.5f, 1, 500), 500);
}

TEST(RaceDecelerationRules, WhenTheCoastingCarCountsAsAtRest) {
    struct Case {
        const char* what;
        float z, y, vz, vy, angular;
        bool water;
        float waterEnd;
        bool atRest;
    };
    const float startY = 2.0f;
    const Case cases[] = {
        {"still rolling", 150, 2, 0.5f, 0, 0, true, 300, false},
        {"stopped in the pool, still bobbing", 150, 0, 0.1f, 2, 3, true, 300, true},
        {"stopped on land past the pool, bouncing", 350, 2, 0.05f, 1.5f, 0, true, 300, false},
        {"stopped on land past the pool, spinning", 350, 2, 0.0f, 0, 1.5f, true, 300, false},
        {"settled on land past the pool", 350, 2, 0.0f, 0.5f, 0.5f, true, 300, true},
        {"settled on a level without water", 150, 2, 0.0f, 0, 0, false, 0, true},
        {"moving backwards counts as stopped", 350, 2, -3.0f, 0, 0, false, 0, true},
        // Off the track: it falls with its forward speed, which used to keep the race going for ever.
        {"falling, 19 m below the start", 150, startY - 19, 30, -40, 2, false, 0, false},
        {"falling, more than 20 m below the start", 150, startY - 20.5f, 30, -40, 2, false, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CarDecelerationCompleteHandler::IsAtRest(c.z, c.y, c.vz, c.vy, c.angular, c.water,
                                                           c.waterEnd, startY),
                  c.atRest)
            << c.what;
}

class RaceAverageFPSCounterTest : public GameTest::GameCoreFixture {};

TEST_F(RaceAverageFPSCounterTest, CountsFramesAgainstRealTimeAndStopsAtTheGameTime) {
    auto* counter = Game::SystemBase::Create<RaceAverageFPSCounter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->GetAvgFPS(), 0) << "no time has passed yet";
    // 150 frames of 1/60 s: 2.5 s.
    for (int i = 0; i < 150; ++i)
        RunFrame();
    EXPECT_EQ(counter->FpsCount(), 150);
    EXPECT_NEAR(counter->GetAvgFPS(), 60, 1);
    EXPECT_EQ(counter->GetGameTime(), 2);
    // The stopwatch has stopped: more frames change neither the time nor the rate's time base.
    for (int i = 0; i < 60; ++i)
        RunFrame();
    EXPECT_EQ(counter->GetGameTime(), 2);
}

} // namespace
