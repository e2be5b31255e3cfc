/*
 * Checks the clock's pause, the back key and vibration, all of them reached through static calls.
 * The first two are tested by stepping the player loop with a fixed frame length and comparing
 * readings before and after. Vibration needs no frames: a log sink and a test motor catch what it
 * does.
 */
#include "EngineTestSupport.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Haptics.h"
#include "platform/engine/Input.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Time.h"

#include <string>
#include <vector>

namespace enginetest {
namespace {

using engine::Time;

class PauseBackAndHapticsTest : public EngineTest {
protected:
    void TearDown() override {
        // Haptics state is static and outlives a test, and the motor set below captures a local
        // vector by reference, so it must not be used once that test is over.
        engine::Haptics::Reset();
        EngineTest::TearDown();
    }
};

// The pause stops scaled time and the fixed steps whatever the time scale, keeps the scale the game
// set, and lets unscaled time run.
TEST_F(PauseBackAndHapticsTest, ThePauseHoldsScaledTimeAndKeepsTheGamesScale) {
    engine::PlayerLoop::RunFrames(5, 0.02f);
    const double time = Time::timeAsDouble();
    const float fixed = Time::fixedTime();
    const float unscaled = Time::unscaledTime();
    Time::SetPaused(true);
    Time::SetTimeScale(0.5f); // slow motion set while paused holds again on resume
    engine::PlayerLoop::RunFrames(5, 0.02f);
    EXPECT_EQ(Time::timeAsDouble(), time);
    EXPECT_EQ(Time::fixedTime(), fixed);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::fixedUnscaledDeltaTime(), 0.0f);
    EXPECT_NEAR(Time::unscaledTime(), unscaled + 0.1f, 1e-5f);
    Time::SetPaused(false);
    // The scale set during the pause applies from this frame: 0.02 × 0.5 = 0.01 s of scaled time.
    engine::PlayerLoop::RunFrame(0.02f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_NEAR(Time::timeAsDouble(), time + 0.01, 1e-6);
}

TEST_F(PauseBackAndHapticsTest, BackIsDownForTheOneFrameThatTakesItIn) {
    engine::Input::Install();
    engine::Input::QueueBack();
    EXPECT_FALSE(engine::Input::GetBackDown()) << "not before the next frame";
    engine::PlayerLoop::RunFrame(0.02f);
    EXPECT_TRUE(engine::Input::GetBackDown());
    engine::PlayerLoop::RunFrame(0.02f);
    EXPECT_FALSE(engine::Input::GetBackDown());
}

TEST_F(PauseBackAndHapticsTest, WithoutAMotorVibrationDoesNothingAndSaysSoOnce) {
    std::vector<std::string> lines;
    const auto sink = engine::Debug::AddSink(
        [&](engine::Debug::Level, std::string_view text) { lines.emplace_back(text); });
    // Three calls count as two requests, since a zero length is no request. Only the first writes
    // a line, with 0.03 s given as 30 ms.
    engine::Haptics::Vibrate(0.03f);
    engine::Haptics::Vibrate(0.05f);
    engine::Haptics::Vibrate(0.0f); // nothing asked
    // The sink writes to a local vector, so it must go before that vector does.
    engine::Debug::RemoveSink(sink);
    EXPECT_EQ(engine::Haptics::RequestCount(), 2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("vibrate 30 ms"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("no vibration motor"), std::string::npos) << lines[0];

    std::vector<float> played;
    engine::Haptics::SetMotor([&](float seconds) { played.push_back(seconds); });
    engine::Haptics::Vibrate(0.04f);
    engine::Haptics::Vibrate(5.0f);
    EXPECT_EQ(played, (std::vector<float>{0.04f, 1.0f})) << "a buzz is at most a second";
}

} // namespace
} // namespace enginetest
