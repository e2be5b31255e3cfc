#include "platform/task/UnobservedException.h"

#include "platform/engine/Debug.h"

#include <utility>

namespace task {
namespace {

UnobservedExceptionHandler& Handler() {
    static UnobservedExceptionHandler handler;
    return handler;
}

} // namespace

UnobservedExceptionHandler SetUnobservedExceptionHandler(UnobservedExceptionHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

void ReportUnobservedException(const std::exception_ptr& error) noexcept {
    try {
        // A copy, so a handler that replaces itself while it runs stays alive until it returns.
        if (const UnobservedExceptionHandler handler = Handler())
            handler(error);
        else
            engine::Debug::LogException(error);
    } catch (...) {
        try {
            engine::Debug::LogError("task: the unobserved-exception handler threw");
            engine::Debug::LogException(std::current_exception());
        } catch (...) {
        }
    }
}

} // namespace task
