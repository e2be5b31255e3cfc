#pragma once

#include "platform/task/DelayType.h"
#include "platform/task/detail/WaitAwaiter.h"

#include <coroutine>
#include <cstdint>
#include <utility>

namespace task {

// `co_await Delay(ms, type, timing)`: resumes at the first run of `timing` at which the clock of
// `type` has advanced by the delay since the co_await.
//   DeltaTime / UnscaledDeltaTime add each frame's delta at the timing's run, starting with the
//   frame after the co_await (the delta of the frame the wait starts in was spent before it).
//   At the FixedUpdate timing they add each fixed step after the co_await (fixedDeltaTime, or its
//   real-time length for unscaled). A scaled delay is frozen at time scale 0.
//   Realtime compares engine::Time::realtimeAsDouble() with its value at the co_await.
// Elapsed time within one part per million of the delay counts as reached, so float rounding of the
// per-frame deltas cannot cost a frame. A delay <= 0 does not suspend.
class DelayAwaiter final : public detail::WaitAwaiter {
public:
    DelayAwaiter(double seconds, DelayType type, Timing timing, CancellationToken token) noexcept
        : WaitAwaiter(timing, std::move(token)), seconds_(seconds), type_(type) {}

    bool await_ready() noexcept { return CanceledNow() || seconds_ <= 0.0; }
    void await_suspend(std::coroutine_handle<> awaiting);

    bool Poll() noexcept override;

private:
    double seconds_;
    double elapsed_ = 0.0;
    double startRealtime_ = 0.0;
    std::int64_t startFrame_ = 0;
    DelayType type_;
};

inline DelayAwaiter Delay(int milliseconds, DelayType type = DelayType::DeltaTime,
                          Timing timing = Timing::Update, CancellationToken token = {}) {
    return DelayAwaiter(milliseconds / 1000.0, type, timing, std::move(token));
}

inline DelayAwaiter DelaySeconds(float seconds, DelayType type = DelayType::DeltaTime,
                                 Timing timing = Timing::Update, CancellationToken token = {}) {
    return DelayAwaiter(seconds, type, timing, std::move(token));
}

} // namespace task
