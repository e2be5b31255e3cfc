#pragma once

#include "platform/task/CancellationToken.h"

#include <memory>

namespace task {

// Owns a cancellation flag and hands out tokens for it. Copies share the flag. Cancel() only sets the
// flag: every wait holding one of its tokens resumes with OperationCanceledException at the next run
// of its timing (or at once, when the wait starts after the cancel).
class CancellationTokenSource {
public:
    CancellationTokenSource();
    // Copies share the flag. There is no move: a moved-from source would have no flag to set.
    CancellationTokenSource(const CancellationTokenSource&) = default;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = default;

    void Cancel() noexcept { state_->canceled = true; }
    bool IsCancellationRequested() const noexcept { return state_->canceled; }
    CancellationToken Token() const noexcept { return CancellationToken(state_); }

private:
    std::shared_ptr<CancellationToken::State> state_;
};

} // namespace task
