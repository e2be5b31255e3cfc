#pragma once

#include <exception>
#include <functional>

namespace task {

// One handler for the whole process receives every exception that no code observed: the error of a
// forgotten (fire-and-forget) task, of a task whose last handle was dropped without reading its
// result, and anything thrown out of a resumption in the frame loop. Cancellations are never
// reported. The default handler writes the exception to engine::Debug::LogException.
using UnobservedExceptionHandler = std::function<void(const std::exception_ptr&)>;

// Installs `handler` (an empty one restores the default) and returns the previous one, so tests can
// put it back. Main thread only.
UnobservedExceptionHandler SetUnobservedExceptionHandler(UnobservedExceptionHandler handler);

// Passes `error` to the handler. An exception thrown by the handler itself is logged and dropped:
// nothing leaves the frame loop.
void ReportUnobservedException(const std::exception_ptr& error) noexcept;

} // namespace task
