#pragma once

#include "platform/engine/Time.h"
#include "platform/task/detail/WaitAwaiter.h"

#include <coroutine>
#include <cstdint>
#include <utility>

namespace task {

// `co_await DelayFrame(n, timing)`: resumes at the first run of `timing` in the frame n frames after
// the one the co_await happened in (frameCount >= start + n); DelayFrame(1) is NextFrame. At the
// FixedUpdate timing it counts fixed steps instead: it resumes at the n-th fixed step after the
// co_await. n <= 0 does not suspend.
class DelayFrameAwaiter final : public detail::WaitAwaiter {
public:
    DelayFrameAwaiter(int frames, Timing timing, CancellationToken token) noexcept
        : WaitAwaiter(timing, std::move(token)), frames_(frames) {}

    bool await_ready() noexcept { return CanceledNow() || frames_ <= 0; }
    void await_suspend(std::coroutine_handle<> awaiting) {
        startFrame_ = engine::Time::frameCount();
        fixedSteps_ = 0;
        Park(awaiting);
    }

    bool Poll() noexcept override {
        if (CanceledNow()) return true;
        if (timing_ == Timing::FixedUpdate) return ++fixedSteps_ >= frames_;
        return engine::Time::frameCount() - startFrame_ >= frames_;
    }

private:
    int frames_;
    int fixedSteps_ = 0;
    std::int64_t startFrame_ = 0;
};

inline DelayFrameAwaiter DelayFrame(int frames, Timing timing = Timing::Update,
                                    CancellationToken token = {}) {
    return DelayFrameAwaiter(frames, timing, std::move(token));
}

} // namespace task
