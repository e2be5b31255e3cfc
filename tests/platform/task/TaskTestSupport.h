#pragma once

#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/task/Scheduler.h"
#include "platform/task/UnobservedException.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace task::testing {

// Runs the real frame loop from a clean runtime, with the scheduler installed and unobserved errors
// captured instead of logged. Tear-down resets the runtime, which drops every wait a test left.
class TaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Reset();
        Scheduler::Install();
        previousHandler_ =
            SetUnobservedExceptionHandler([this](const std::exception_ptr& e) { unobserved.push_back(e); });
    }
    void TearDown() override {
        for (auto id : hooks_)
            engine::PlayerLoop::RemoveHook(id);
        engine::Runtime::Reset();
        SetUnobservedExceptionHandler(std::move(previousHandler_));
    }

    static void Frame(float seconds = 0.1f) { engine::PlayerLoop::RunFrame(seconds); }
    static void Frames(int count, float seconds = 0.1f) { engine::PlayerLoop::RunFrames(count, seconds); }
    static std::int64_t FrameCount() { return engine::Time::frameCount(); }

    // A hook removed again at tear-down (hooks outlive Runtime::Reset).
    void AddHook(engine::PlayerLoop::Phase phase, std::function<void()> fn) {
        hooks_.push_back(engine::PlayerLoop::AddHook(phase, std::move(fn)));
    }

    // Runs `fn` from a Phase::Update hook of the next frame only, i.e. from inside a behaviour-like
    // update that comes before the UpdateTasks pump.
    void OnFirstUpdate(std::function<void()> fn) {
        AddHook(engine::PlayerLoop::Phase::Update, [fn = std::move(fn), done = false]() mutable {
            if (!std::exchange(done, true)) fn();
        });
    }

    // The what() of every captured unobserved error, in order.
    std::vector<std::string> UnobservedMessages() const {
        std::vector<std::string> messages;
        for (const auto& e : unobserved) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                messages.emplace_back(x.what());
            } catch (...) {
                messages.emplace_back("<non-std exception>");
            }
        }
        return messages;
    }

    std::vector<std::exception_ptr> unobserved;

private:
    UnobservedExceptionHandler previousHandler_;
    std::vector<engine::PlayerLoop::HookId> hooks_;
};

} // namespace task::testing
