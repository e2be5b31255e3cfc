#pragma once

#include "platform/engine/Time.h"
#include "platform/task/detail/WaitAwaiter.h"

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

namespace task {

// `co_await WaitUntil(predicate, timing)`: the predicate is called once at the co_await (true: no
// suspension), then once per frame at the run of `timing`, starting with the frame after the co_await
// (the first call stood for the co_await's own frame); at the FixedUpdate timing, once per fixed
// step after the co_await. The predicate is stored in the awaiter, inside the waiting frame, so
// waiting allocates nothing. An exception from the predicate is rethrown at the co_await.
template <class Predicate>
class WaitUntilAwaiter final : public detail::WaitAwaiter {
public:
    WaitUntilAwaiter(Predicate predicate, Timing timing, CancellationToken token)
        : WaitAwaiter(timing, std::move(token)), predicate_(std::move(predicate)) {}

    bool await_ready() noexcept { return CanceledNow() || Check(); }
    void await_suspend(std::coroutine_handle<> awaiting) {
        startFrame_ = engine::Time::frameCount();
        Park(awaiting);
    }
    void await_resume() const {
        WaitAwaiter::await_resume();
        if (error_) std::rethrow_exception(error_);
    }

    bool Poll() noexcept override {
        if (CanceledNow()) return true;
        if (timing_ != Timing::FixedUpdate && engine::Time::frameCount() == startFrame_) return false;
        return Check();
    }

private:
    bool Check() noexcept {
        try {
            return static_cast<bool>(predicate_());
        } catch (...) {
            error_ = std::current_exception();
            return true;
        }
    }

    Predicate predicate_;
    std::exception_ptr error_;
    std::int64_t startFrame_ = 0;
};

template <class Predicate>
requires std::invocable<Predicate&> WaitUntilAwaiter<std::decay_t<Predicate>>
WaitUntil(Predicate&& predicate, Timing timing = Timing::Update, CancellationToken token = {}) {
    return WaitUntilAwaiter<std::decay_t<Predicate>>(std::forward<Predicate>(predicate), timing,
                                                     std::move(token));
}

} // namespace task
