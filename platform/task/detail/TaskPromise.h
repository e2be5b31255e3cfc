#pragma once

#include "platform/task/detail/TaskState.h"

#include <coroutine>
#include <exception>
#include <utility>

namespace task {
template <class T>
class Task;
}

namespace task::detail {

// The promise of a Task coroutine. Tasks start eagerly (the body runs inside the call up to its
// first suspension). When the body ends, the frame destroys itself at once and the result, already
// in the shared state, is published to the awaiters. A frame destroyed before its body ended (only
// Scheduler::Reset does that) abandons the task.
template <class T>
class TaskPromiseBase {
public:
    TaskPromiseBase() : state_(new TaskState<T>()) { state_->AddRef(); }
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
    ~TaskPromiseBase() {
        if (state_ != nullptr) {
            state_->Abandon();
            state_->Release();
        }
    }

    std::suspend_never initial_suspend() const noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> frame) const noexcept {
            // Everything needed afterwards is taken out first: destroy() ends this awaiter too.
            TaskStateBase* state = std::exchange(frame.promise().state_, nullptr);
            frame.destroy();
            state->Publish();
            state->Release();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }

    void unhandled_exception() noexcept { state_->SetException(std::current_exception()); }

    Task<T> get_return_object();

protected:
    TaskState<T>* state_;
};

template <class T>
class TaskPromise final : public TaskPromiseBase<T> {
public:
    template <class U = T>
    void return_value(U&& value) {
        this->state_->SetValue(std::forward<U>(value));
    }
};

template <>
class TaskPromise<void> final : public TaskPromiseBase<void> {
public:
    void return_void() const noexcept {}
};

} // namespace task::detail
