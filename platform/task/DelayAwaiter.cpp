#include "platform/task/DelayAwaiter.h"

#include "platform/engine/Time.h"

namespace task {
namespace {

// Relative slack on a delay's length: per-frame deltas are floats, and a sum that lands a rounding
// error short of the delay must not cost a whole extra frame.
constexpr double kDelaySlack = 1e-6;

} // namespace

void DelayAwaiter::await_suspend(std::coroutine_handle<> awaiting) {
    startFrame_ = engine::Time::frameCount();
    startRealtime_ = engine::Time::realtimeAsDouble();
    elapsed_ = 0.0;
    Park(awaiting);
}

bool DelayAwaiter::Poll() noexcept {
    using engine::Time;
    if (CanceledNow()) return true;
    const bool fixed = timing_ == Timing::FixedUpdate;
    switch (type_) {
    case DelayType::Realtime:
        elapsed_ = Time::realtimeAsDouble() - startRealtime_;
        break;
    case DelayType::DeltaTime:
        if (fixed || Time::frameCount() != startFrame_) elapsed_ += Time::deltaTime();
        break;
    case DelayType::UnscaledDeltaTime:
        if (fixed)
            elapsed_ += Time::fixedUnscaledDeltaTime();
        else if (Time::frameCount() != startFrame_)
            elapsed_ += Time::unscaledDeltaTime();
        break;
    }
    return elapsed_ >= seconds_ * (1.0 - kDelaySlack);
}

} // namespace task
