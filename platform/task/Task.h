#pragma once

#include "platform/task/OperationCanceledException.h"
#include "platform/task/TaskStatus.h"
#include "platform/task/detail/TaskAwaiter.h"
#include "platform/task/detail/TaskPromise.h"
#include "platform/task/detail/TaskState.h"

#include <exception>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace task {

template <class T>
class TaskCompletionSource;

// An asynchronous operation resumed by the frame loop. A function returning Task<T> and using
// co_await / co_return is a task coroutine; it runs inside the call up to its first suspension
// (eager start), and later resumes from the scheduler's pumps or when what it awaits completes.
//
// Handles are shared: copies point at the same task, and a task keeps running to its end when every
// handle is gone. An error nobody observed (by co_await, Result() or Exception()) reaches the
// unobserved-exception handler when the last handle and the frame are gone; Forget() is the explicit
// way to say nobody will. Cancellations are never reported.
//
// `co_await task` resumes the awaiter when the task completes and yields its result, or rethrows its
// error there. Several coroutines may await one task; they resume in the order they started waiting.
//
// A default-constructed Task is empty: every query on it throws std::logic_error. Main thread only.
template <class T = void>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using value_type = T;

    Task() noexcept = default;
    Task(const Task& other) noexcept : state_(other.state_) {
        if (state_ != nullptr) state_->AddRef();
    }
    Task(Task&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}
    Task& operator=(Task other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    ~Task() {
        if (state_ != nullptr) state_->Release();
    }

    bool IsValid() const noexcept { return state_ != nullptr; }
    TaskStatus Status() const { return State().Status(); }
    // True once the task ended in any way: succeeded, faulted or canceled.
    bool IsCompleted() const { return State().IsDone(); }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

    // The result of a completed task; rethrows its error (OperationCanceledException when canceled).
    // Throws std::logic_error while the task is pending. Copies the result, or moves it out when T
    // is move-only.
    T Result() const {
        if (!IsCompleted()) throw std::logic_error("task::Task::Result: the task has not completed");
        return State().TakeResult();
    }

    // The error of a completed task (null when it succeeded or is pending); marks it observed.
    std::exception_ptr Exception() const { return State().Exception(); }

    // Fire and forget: drops this handle. The task runs on; if it faults, its error goes to the
    // unobserved-exception handler (unless another handle reads it).
    void Forget() noexcept { Task dropped(std::move(*this)); }

    detail::TaskAwaiter<T> operator co_await() const { return detail::TaskAwaiter<T>(&State()); }

    // Completed tasks, for code paths that have their answer at once.
    template <class U>
    static Task FromResult(U&& value) requires(!std::is_void_v<T>) {
        auto* state = new detail::TaskState<T>();
        Task task(state);
        state->SetValue(std::forward<U>(value));
        state->Publish();
        return task;
    }
    static Task CompletedTask() requires std::is_void_v<T> {
        auto* state = new detail::TaskState<T>();
        Task task(state);
        state->Publish();
        return task;
    }
    static Task FromException(std::exception_ptr error) {
        if (!error) throw std::invalid_argument("task::Task::FromException: null exception");
        auto* state = new detail::TaskState<T>();
        Task task(state);
        state->SetException(std::move(error));
        state->Publish();
        return task;
    }
    static Task FromCanceled();

private:
    friend class detail::TaskPromiseBase<T>;
    friend class TaskCompletionSource<T>;

    explicit Task(detail::TaskState<T>* state) noexcept : state_(state) { state_->AddRef(); }

    detail::TaskState<T>& State() const {
        if (state_ == nullptr) throw std::logic_error("task::Task: empty task handle");
        return *state_;
    }

    detail::TaskState<T>* state_ = nullptr;
};

template <class T>
Task<T> Task<T>::FromCanceled() {
    return FromException(std::make_exception_ptr(OperationCanceledException()));
}

template <class T>
Task<T> detail::TaskPromiseBase<T>::get_return_object() {
    return Task<T>(state_);
}

} // namespace task
