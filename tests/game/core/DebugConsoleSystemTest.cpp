/*
 * Tests the console action that DebugConsoleSystem registers on creation: invoking it runs the
 * clear-save callback, if one is set, then requests quit. The console's registry and the callback
 * are reached through static calls, so the fixture resets them to keep one test's state out of the
 * next.
 */
#include "game/core/DebugConsoleSystem.h"
#include "platform/engine/Application.h"
#include "platform/sdk/DebugConsole.h"
#include "tests/game/core/GameCoreFixture.h"

#include <gtest/gtest.h>

using Game::SystemBase;
using Game::GameSystem::DebugConsoleSystem;

namespace {

class DebugConsoleSystemTest : public GameTest::GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        sdk::DebugConsole::Clear();
    }
    void TearDown() override {
        // The callback may capture a test's locals by reference, as in the quit-order test, so it
        // is dropped before a later test could invoke it.
        DebugConsoleSystem::SetClearSaveData(nullptr);
        sdk::DebugConsole::Clear();
        GameCoreFixture::TearDown();
    }
};

TEST_F(DebugConsoleSystemTest, EnablingRegistersTheClearSaveAction) {
    EXPECT_FALSE(sdk::DebugConsole::Contains("清空存档"));
    SystemBase::Create<DebugConsoleSystem>();
    EXPECT_EQ(sdk::DebugConsole::Names(), std::vector<std::string>{"清空存档"});
}

TEST_F(DebugConsoleSystemTest, TheActionClearsTheSaveFirstThenQuits) {
    std::vector<std::string> steps;
    // The quit flag is read while the callback runs, so quitting first would record the other
    // string and fail the comparison.
    DebugConsoleSystem::SetClearSaveData(
        [&] { steps.push_back(engine::Application::isQuitRequested() ? "clear after quit" : "clear"); });
    SystemBase::Create<DebugConsoleSystem>();
    ASSERT_TRUE(sdk::DebugConsole::Invoke("清空存档"));
    EXPECT_EQ(steps, std::vector<std::string>{"clear"});
    EXPECT_TRUE(engine::Application::isQuitRequested());
}

TEST_F(DebugConsoleSystemTest, WithoutAPlayerDataSystemTheActionOnlyQuits) {
    SystemBase::Create<DebugConsoleSystem>();
    ASSERT_TRUE(sdk::DebugConsole::Invoke("清空存档"));
    EXPECT_TRUE(engine::Application::isQuitRequested());
}

} // namespace
