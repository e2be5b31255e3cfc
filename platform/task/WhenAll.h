#pragma once

#include "platform/task/Task.h"

#include <concepts>
#include <exception>
#include <type_traits>
#include <utility>
#include <vector>

namespace task {

// Completes when every task has completed, with their results in the order of `tasks`. If any
// faulted or was canceled, the error of the first such task in that order is rethrown, still only
// after all of them have finished (and every error counts as observed). The tasks keep running on
// their own; WhenAll only waits for them, allocating its coroutine frame and the result vector once.
template <class T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<T> results;
    results.reserve(tasks.size());
    std::exception_ptr firstError;
    for (const Task<T>& each : tasks) {
        try {
            T value = co_await each;
            if (!firstError) results.push_back(std::move(value));
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);
    co_return results;
}

Task<> WhenAll(std::vector<Task<>> tasks);

template <class... Tasks>
requires(std::same_as<std::remove_cvref_t<Tasks>, Task<>>&&...) Task<> WhenAll(Tasks&&... tasks) {
    std::vector<Task<>> all;
    all.reserve(sizeof...(Tasks));
    (all.push_back(std::forward<Tasks>(tasks)), ...);
    return WhenAll(std::move(all));
}

} // namespace task
