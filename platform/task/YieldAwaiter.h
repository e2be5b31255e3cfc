#pragma once

#include "platform/task/detail/WaitAwaiter.h"

#include <coroutine>
#include <utility>

namespace task {

// `co_await Yield(timing)`: resumes at the next run of `timing` that starts after the co_await. If
// that timing has not run yet in the current frame, that is later in this same frame (a Yield(Update)
// from a behaviour's Update resumes in this frame's UpdateTasks); if it has already run, or the
// co_await happens during that run, it is the next frame's run.
class YieldAwaiter final : public detail::WaitAwaiter {
public:
    YieldAwaiter(Timing timing, CancellationToken token) noexcept : WaitAwaiter(timing, std::move(token)) {}

    bool await_ready() noexcept { return CanceledNow(); }
    void await_suspend(std::coroutine_handle<> awaiting) { Park(awaiting); }

    bool Poll() noexcept override {
        CanceledNow();
        return true;
    }
};

inline YieldAwaiter Yield(Timing timing = Timing::Update, CancellationToken token = {}) {
    return YieldAwaiter(timing, std::move(token));
}

} // namespace task
