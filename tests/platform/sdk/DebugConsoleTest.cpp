/*
 * Checks the registry of named debug actions: registering, replacing, listing, invoking and
 * removing them. The registry is static and shared by the whole process, so the fixture clears it
 * on both sides of each test. Actions are lambdas that change locals of the test, which shows
 * whether Invoke() ran the right one.
 */
#include "platform/sdk/DebugConsole.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class DebugConsoleTest : public ::testing::Test {
protected:
    // Actions capture locals by reference, so none may stay registered after its test ends.
    void SetUp() override { sdk::DebugConsole::Clear(); }
    void TearDown() override { sdk::DebugConsole::Clear(); }
};

TEST_F(DebugConsoleTest, InvokeRunsTheNamedActionOnly) {
    int cleared = 0;
    int unlocked = 0;
    sdk::DebugConsole::Register("清空存档", [&] { ++cleared; });
    sdk::DebugConsole::Register("unlock all", [&] { ++unlocked; });
    EXPECT_TRUE(sdk::DebugConsole::Invoke("清空存档"));
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(unlocked, 0);
    EXPECT_FALSE(sdk::DebugConsole::Invoke("no such action"));
}

TEST_F(DebugConsoleTest, RegisteringANameAgainReplacesTheActionInItsPlace) {
    int version = 0;
    sdk::DebugConsole::Register("a", [&] { version = 1; });
    sdk::DebugConsole::Register("b", [] {});
    sdk::DebugConsole::Register("a", [&] { version = 2; });
    // The replaced action keeps its first position, so "a" is still listed before "b".
    EXPECT_EQ(sdk::DebugConsole::Names(), (std::vector<std::string>{"a", "b"}));
    sdk::DebugConsole::Invoke("a");
    EXPECT_EQ(version, 2);
}

TEST_F(DebugConsoleTest, UnregisterAndEmptyActions) {
    // An empty function is not stored, so there is no entry that could fail when invoked.
    sdk::DebugConsole::Register("empty", {});
    EXPECT_FALSE(sdk::DebugConsole::Contains("empty"));
    sdk::DebugConsole::Register("x", [] {});
    EXPECT_TRUE(sdk::DebugConsole::Unregister("x"));
    EXPECT_FALSE(sdk::DebugConsole::Unregister("x"));
    EXPECT_TRUE(sdk::DebugConsole::Names().empty());
}

TEST_F(DebugConsoleTest, AnActionMayUnregisterItselfWhileRunning) {
    int runs = 0;
    sdk::DebugConsole::Register("once", [&] {
        ++runs;
        // This removes the entry whose function is still executing, so Invoke() must keep the
        // callable alive until it returns.
        sdk::DebugConsole::Unregister("once");
    });
    EXPECT_TRUE(sdk::DebugConsole::Invoke("once"));
    EXPECT_FALSE(sdk::DebugConsole::Invoke("once"));
    EXPECT_EQ(runs, 1);
}

TEST_F(DebugConsoleTest, WhatAnActionThrowsReachesTheCaller) {
    sdk::DebugConsole::Register("broken", [] { throw std::runtime_error("disk full"); });
    EXPECT_THROW(sdk::DebugConsole::Invoke("broken"), std::runtime_error);
}

} // namespace
