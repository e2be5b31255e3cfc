/*
 * Checks where Game::Log sends its lines: to the framework's log while the framework object is
 * active, to the engine's log once it is gone. Both tests write the same calls through
 * WriteEveryKind, capture both logs side by side, and expect kEveryKind in one and nothing in the
 * other.
 */
#include "game/core/Log.h"
#include "platform/app/LogCapture.h"
#include "platform/engine/Debug.h"
#include "tests/game/core/GameCoreFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Line {
    bool error;
    std::string text;
    bool operator==(const Line&) const = default;
};

// Collects what reaches the engine's log while it lives.
class EngineLogCapture {
public:
    // The sink holds `this`, so the object has to stay where it was built until the destructor
    // removes the sink.
    EngineLogCapture()
        : id(engine::Debug::AddSink([this](engine::Debug::Level level, std::string_view text) {
              lines.push_back({level == engine::Debug::Level::Error, std::string(text)});
          })) {}
    ~EngineLogCapture() { engine::Debug::RemoveSink(id); }
    // Declared before `id`, so the vector is ready when the sink is registered and lines can
    // arrive.
    std::vector<Line> lines;
    engine::Debug::SinkId id;
};

std::vector<Line> Lines(const fw::LogCapture& capture) {
    std::vector<Line> out;
    for (const auto& l : capture.lines())
        out.push_back({l.level == fw::Log::Level::Error, l.text});
    return out;
}

void WriteEveryKind() {
    Game::Log::Info("race started");
    Game::Log::Error("no car");
    Game::Log::LogAdvertisement("interstitial shown");
    Game::Log::LogEventReport("A", "b");
    Game::Log::Info(42);
    Game::Log::Info(1.5f);
    Game::Log::Info(true);
}

// Has to follow the order of calls in WriteEveryKind, as whole vectors are compared. Only the
// Error call sets the flag.
const std::vector<Line> kEveryKind = {
    {false, "race started"}, {true, "no car"}, {false, "ADVERTISEMENT: interstitial shown"},
    {false, "打点A: b"},     {false, "42"},    {false, "1.5"},
    {false, "True"},
};

class GameLogTest : public GameTest::GameCoreFixture {};

TEST_F(GameLogTest, WhileTheFrameworkIsActiveLinesGoToTheFrameworkLog) {
    ASSERT_TRUE(Game::Framework::FrameworkActiviting());
    fw::LogCapture framework;
    EngineLogCapture engineLog;
    WriteEveryKind();
    EXPECT_EQ(Lines(framework), kEveryKind);
    EXPECT_TRUE(engineLog.lines.empty());
}

TEST_F(GameLogTest, WithoutTheFrameworkLinesGoToTheEngineLog) {
    // Destroyed before the captures start, so they hold nothing but the lines of WriteEveryKind.
    engine::Object::DestroyImmediate(frameworkObject);
    ASSERT_FALSE(Game::Framework::FrameworkActiviting());
    fw::LogCapture framework;
    EngineLogCapture engineLog;
    WriteEveryKind();
    EXPECT_EQ(engineLog.lines, kEveryKind);
    EXPECT_TRUE(framework.lines().empty());
}

} // namespace
