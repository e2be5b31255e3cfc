/*
 * Finishes a task's shared state in one of two ways: Publish derives the status from the stored
 * error and resumes the waiting coroutines, while Abandon marks it Canceled and destroys them.
 * Both set the status before touching the list, so a coroutine that runs or dies meanwhile already
 * finds the task done.
 */
#include "platform/task/detail/TaskState.h"

#include "platform/task/OperationCanceledException.h"
#include "platform/task/UnobservedException.h"

namespace task::detail {
namespace {

bool IsCancellation(const std::exception_ptr& error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

void TaskStateBase::Release() noexcept {
    if (--refs_ > 0) return;
    if (status_ == TaskStatus::Faulted && !observed_) ReportUnobservedException(error_);
    delete this;
}

void TaskStateBase::Publish() noexcept {
    if (IsDone()) return;
    if (!error_)
        status_ = TaskStatus::Succeeded;
    else
        status_ = IsCancellation(error_) ? TaskStatus::Canceled : TaskStatus::Faulted;

    // A resumed awaiter may drop the last handle to this state while we still walk the list.
    AddRef();
    // Popping the front node each round, rather than iterating, keeps the walk valid when a
    // resumed coroutine unlinks other nodes.
    while (ListNode* node = awaiters_.PopFront()) {
        try {
            node->handle.resume();
        } catch (...) {
            // Task coroutines keep their errors; only a foreign coroutine type could throw here.
            ReportUnobservedException(std::current_exception());
        }
    }
    Release();
}

void TaskStateBase::Abandon() noexcept {
    if (!IsDone()) {
        try {
            error_ = std::make_exception_ptr(
                OperationCanceledException("The task was abandoned by Scheduler::Reset."));
        } catch (...) {
            error_ = std::current_exception();
        }
        status_ = TaskStatus::Canceled;
    }
    // Each destroyed frame's TaskAwaiter releases its reference to this state, so one is held here
    // until the list is empty.
    AddRef();
    while (ListNode* node = awaiters_.PopFront())
        node->handle.destroy();
    Release();
}

void TaskStateBase::RethrowIfFailed() {
    observed_ = true;
    if (error_) std::rethrow_exception(error_);
}

std::exception_ptr TaskStateBase::Exception() noexcept {
    observed_ = true;
    return error_;
}

} // namespace task::detail
