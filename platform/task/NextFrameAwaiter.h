#pragma once

#include "platform/engine/Time.h"
#include "platform/task/detail/WaitAwaiter.h"

#include <coroutine>
#include <cstdint>
#include <utility>

namespace task {

// `co_await NextFrame(timing)`: resumes at the first run of `timing` in a later frame than the one
// the co_await happened in (engine::Time::frameCount() strictly greater), never in the same frame.
// Awaited between frames, that is the next frame.
class NextFrameAwaiter final : public detail::WaitAwaiter {
public:
    NextFrameAwaiter(Timing timing, CancellationToken token) noexcept
        : WaitAwaiter(timing, std::move(token)) {}

    bool await_ready() noexcept { return CanceledNow(); }
    void await_suspend(std::coroutine_handle<> awaiting) {
        startFrame_ = engine::Time::frameCount();
        Park(awaiting);
    }

    bool Poll() noexcept override { return CanceledNow() || engine::Time::frameCount() > startFrame_; }

private:
    std::int64_t startFrame_ = 0;
};

inline NextFrameAwaiter NextFrame(Timing timing = Timing::Update, CancellationToken token = {}) {
    return NextFrameAwaiter(timing, std::move(token));
}

} // namespace task
