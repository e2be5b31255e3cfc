#pragma once

#include "platform/task/OperationCanceledException.h"
#include "platform/task/Task.h"

#include <exception>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace task {

// The producer side of a Task that no coroutine computes: callback-style work (asset loads, scene
// loads, form openings) completes it when its answer arrives. The first TrySet* wins and resumes the
// awaiters inside that call; later ones return false.
//
// Copies share the task. When the last source goes away while the task is still pending, nothing
// can complete it any more, so it is canceled (its awaiters resume with OperationCanceledException)
// instead of leaving their frames suspended forever.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : state_(new detail::TaskState<T>()) { Acquire(); }
    // No move: a moved-from source would have no task to complete.
    TaskCompletionSource(const TaskCompletionSource& other) noexcept : state_(other.state_) { Acquire(); }
    TaskCompletionSource& operator=(const TaskCompletionSource& other) noexcept {
        TaskCompletionSource copy(other);
        std::swap(state_, copy.state_);
        return *this;
    }
    ~TaskCompletionSource() { Drop(); }

    Task<T> GetTask() const noexcept { return Task<T>(state_); }
    bool IsCompleted() const noexcept { return state_->IsDone(); }

    template <class U = T>
    bool TrySetResult(U&& value) requires(!std::is_void_v<T>) {
        if (state_->IsDone()) return false;
        state_->SetValue(std::forward<U>(value));
        state_->Publish();
        return true;
    }
    bool TrySetResult() noexcept requires std::is_void_v<T> {
        if (state_->IsDone()) return false;
        state_->Publish();
        return true;
    }
    // An OperationCanceledException completes the task as canceled; a null error is refused.
    bool TrySetException(std::exception_ptr error) {
        if (!error)
            throw std::invalid_argument("task::TaskCompletionSource::TrySetException: null exception");
        if (state_->IsDone()) return false;
        state_->SetException(std::move(error));
        state_->Publish();
        return true;
    }
    bool TrySetCanceled() {
        if (state_->IsDone()) return false;
        return TrySetException(std::make_exception_ptr(OperationCanceledException()));
    }

private:
    void Acquire() noexcept {
        state_->AddRef();
        ++state_->sources;
    }
    void Drop() noexcept {
        if (--state_->sources == 0 && !state_->IsDone()) {
            try {
                TrySetCanceled();
            } catch (...) {
                // Only the exception object's allocation can fail; the awaiters then stay suspended.
            }
        }
        state_->Release();
    }

    detail::TaskState<T>* state_;
};

} // namespace task
