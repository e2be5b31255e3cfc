#pragma once

#include <memory>
#include <utility>

namespace task {

class CancellationTokenSource;

// A read-only view of a CancellationTokenSource. A default token is never cancelled. Copying a token
// shares the source's flag (no allocation); the flag outlives the source, so a token stays valid
// after its source is gone. Main thread only: waits poll the flag when their timing runs.
class CancellationToken {
public:
    CancellationToken() noexcept = default;

    bool IsCancellationRequested() const noexcept { return state_ && state_->canceled; }
    // False for a default token: nothing can ever cancel it.
    bool CanBeCanceled() const noexcept { return static_cast<bool>(state_); }
    // Throws OperationCanceledException when cancellation was requested.
    void ThrowIfCancellationRequested() const;

    static CancellationToken None() noexcept { return {}; }

private:
    friend class CancellationTokenSource;
    struct State {
        bool canceled = false;
    };
    explicit CancellationToken(std::shared_ptr<const State> state) noexcept : state_(std::move(state)) {}

    std::shared_ptr<const State> state_;
};

} // namespace task
