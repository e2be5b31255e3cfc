#pragma once

#include "platform/task/detail/IntrusiveList.h"
#include "platform/task/detail/TaskState.h"

#include <coroutine>

namespace task::detail {

// What `co_await task` suspends on. It holds its own reference, so the awaited state stays alive
// even if every handle to it goes away while the awaiter waits; its list node lives in the awaiting
// frame, so awaiting allocates nothing.
template <class T>
class TaskAwaiter : public ListNode {
public:
    explicit TaskAwaiter(TaskState<T>* state) noexcept : state_(state) { state_->AddRef(); }
    TaskAwaiter(const TaskAwaiter&) = delete;
    TaskAwaiter& operator=(const TaskAwaiter&) = delete;
    ~TaskAwaiter() {
        // Leave the state's list before the reference goes: the release may free the list.
        Unlink();
        state_->Release();
    }

    bool await_ready() const noexcept { return state_->IsDone(); }
    void await_suspend(std::coroutine_handle<> awaiting) noexcept {
        handle = awaiting;
        state_->AddAwaiter(*this);
    }
    // Rethrows the awaited task's error at the co_await.
    T await_resume() { return state_->TakeResult(); }

private:
    TaskState<T>* state_;
};

} // namespace task::detail
