#pragma once

#include "platform/task/TaskStatus.h"
#include "platform/task/detail/IntrusiveList.h"

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace task::detail {

// What a task handle points at: status, outcome and the awaiters waiting for it. It is shared by the
// Task handles, the running coroutine frame (one reference from start until the frame ends) and,
// for a completion source, the sources. It lives apart from the coroutine frame so a frame can be
// destroyed (on completion, or by Scheduler::Reset) while handles still read its outcome.
//
// Main thread only: reference counts are plain integers.
class TaskStateBase {
public:
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    void AddRef() noexcept { ++refs_; }
    // The last release of a faulted task whose error nobody read reports that error as unobserved.
    void Release() noexcept;

    TaskStatus Status() const noexcept { return status_; }
    bool IsDone() const noexcept { return status_ != TaskStatus::Pending; }

    // `node.handle` resumes when the task completes (awaiters resume in the order they came).
    void AddAwaiter(ListNode& node) noexcept { awaiters_.PushBack(node); }

    // Stores the error of a pending task; Publish() then completes it as Faulted, or as Canceled when
    // the error is an OperationCanceledException.
    void SetException(std::exception_ptr error) noexcept { error_ = std::move(error); }
    // Completes a pending task with what was stored and resumes its awaiters, inside this call.
    void Publish() noexcept;
    // The coroutine frame was destroyed before it finished (Scheduler::Reset): the task reads
    // Canceled and the frames awaiting it are destroyed too, since nothing can resume them any more.
    void Abandon() noexcept;

    // Rethrows the stored error, if any; either way the outcome counts as observed.
    void RethrowIfFailed();
    std::exception_ptr Exception() noexcept;

    // Completion sources holding this state; the last one going away cancels a pending task.
    int sources = 0;

protected:
    TaskStateBase() noexcept = default;
    virtual ~TaskStateBase() = default;

private:
    int refs_ = 0;
    TaskStatus status_ = TaskStatus::Pending;
    bool observed_ = false;
    std::exception_ptr error_;
    List awaiters_;
};

template <class T>
class TaskState final : public TaskStateBase {
public:
    static_assert(!std::is_reference_v<T>, "task::Task<T&> is not supported; use a pointer");

    template <class U>
    void SetValue(U&& value) {
        value_.emplace(std::forward<U>(value));
    }

    // Copies the result out, or moves it when T cannot be copied (move-only results have one reader).
    T TakeResult() {
        RethrowIfFailed();
        if constexpr (std::is_copy_constructible_v<T>)
            return *value_;
        else
            return std::move(*value_);
    }

private:
    std::optional<T> value_;
};

template <>
class TaskState<void> final : public TaskStateBase {
public:
    void TakeResult() { RethrowIfFailed(); }
};

} // namespace task::detail
