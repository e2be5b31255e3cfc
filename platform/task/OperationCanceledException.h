#pragma once

#include <stdexcept>

namespace task {

// Thrown at the co_await of a wait whose cancellation token was cancelled. A task that ends by this
// exception reads IsCanceled(), and it is never reported as an unobserved error.
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
    explicit OperationCanceledException(const char* message) : std::runtime_error(message) {}
};

} // namespace task
