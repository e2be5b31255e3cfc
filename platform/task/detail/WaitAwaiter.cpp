/*
 * Stores the suspended coroutine in the node before parking it, since the scheduler resumes
 * through that handle once Poll returns true.
 */
#include "platform/task/detail/WaitAwaiter.h"

#include "platform/task/OperationCanceledException.h"
#include "platform/task/Scheduler.h"

namespace task::detail {

void WaitAwaiter::Park(std::coroutine_handle<> awaiting) {
    handle = awaiting;
    Scheduler::Park(*this, timing_);
}

void WaitAwaiter::ThrowCanceled() { throw OperationCanceledException(); }

} // namespace task::detail
