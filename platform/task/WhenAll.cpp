/*
 * Awaits the tasks one by one in vector order, holding back the first error until the last task
 * has finished.
 */
#include "platform/task/WhenAll.h"

namespace task {

Task<> WhenAll(std::vector<Task<>> tasks) {
    std::exception_ptr firstError;
    for (const Task<>& each : tasks) {
        try {
            co_await each;
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);
}

} // namespace task
