#pragma once

#include "platform/task/CancellationToken.h"
#include "platform/task/Timing.h"
#include "platform/task/detail/WaitNode.h"

#include <coroutine>

namespace task::detail {

// What the frame-driven awaiters share: the timing they park at and their cancellation token. A
// token cancelled before the wait starts makes the co_await throw without suspending; one cancelled
// while waiting is noticed at the next run of the timing.
class WaitAwaiter : public WaitNode {
public:
    WaitAwaiter(const WaitAwaiter&) = delete;
    WaitAwaiter& operator=(const WaitAwaiter&) = delete;

    // Throws OperationCanceledException when the wait ended by cancellation.
    void await_resume() const {
        if (canceled_) ThrowCanceled();
    }

protected:
    WaitAwaiter(Timing timing, CancellationToken token) noexcept
        : timing_(timing), token_(std::move(token)) {}
    ~WaitAwaiter() = default;

    // For await_ready: true (and the wait over) when the token is already cancelled.
    bool CanceledNow() noexcept {
        canceled_ = token_.IsCancellationRequested();
        return canceled_;
    }
    void Park(std::coroutine_handle<> awaiting);

    Timing timing_;
    CancellationToken token_;
    bool canceled_ = false;

private:
    [[noreturn]] static void ThrowCanceled();
};

} // namespace task::detail
