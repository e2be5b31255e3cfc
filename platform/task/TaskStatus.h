#pragma once

#include <cstdint>

namespace task {

// Pending until the task's coroutine returns (Succeeded), throws (Faulted) or ends by an
// OperationCanceledException (Canceled).
enum class TaskStatus : std::uint8_t { Pending, Succeeded, Faulted, Canceled };

} // namespace task
