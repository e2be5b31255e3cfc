#pragma once

#include <type_traits>
#include <utility>

namespace jobs {

// Parallel loops over the worker threads (oneTBB underneath; its headers stay out of this one).
//
// ParallelFor(count, batchSize, fn) calls fn(i) once for every i in [0, count) and returns when all
// of them have run. Indices are handed out in batches of `batchSize` consecutive indices (values
// below 1 count as 1); a batch is the unit one thread takes, so small batches spread the work, large
// ones cut the scheduling cost. The calling thread works on batches too. When the whole range fits
// into one batch it runs inline on the calling thread without touching the scheduler.
//
// fn is called concurrently for different indices and must not touch shared state without its own
// synchronisation. An exception thrown by fn cancels the batches not started yet and is rethrown on
// the calling thread. No allocation per call in steady state: fn is passed by reference, never
// wrapped in a std::function.
template <class Fn>
void ParallelFor(int count, int batchSize, Fn&& fn);

// The same walk, but fn(begin, end) is called once per batch with the half-open index range, for
// loops that want to keep per-batch state (scratch buffers, running sums).
template <class Fn>
void ParallelForBatch(int count, int batchSize, Fn&& fn);

// Caps the number of threads (the caller included) the loops may use; 0 lifts the cap back to the
// machine's default. Meant for tests and benchmarks comparing one thread with several. Takes
// effect for loops started afterwards.
void SetWorkerCount(int count);
// The number of threads a loop may use now (at least 1).
int WorkerCount();

namespace detail {
using RangeFn = void (*)(void* context, int begin, int end);
// Splits [0, count) into batches and calls fn(context, begin, end) for each, on the workers.
void Run(int count, int batchSize, RangeFn fn, void* context);
} // namespace detail

template <class Fn>
void ParallelForBatch(int count, int batchSize, Fn&& fn) {
    using F = std::remove_reference_t<Fn>;
    detail::Run(
        count, batchSize, [](void* context, int begin, int end) { (*static_cast<F*>(context))(begin, end); },
        const_cast<void*>(static_cast<const void*>(&fn)));
}

template <class Fn>
void ParallelFor(int count, int batchSize, Fn&& fn) {
    using F = std::remove_reference_t<Fn>;
    detail::Run(
        count, batchSize,
        [](void* context, int begin, int end) {
            F& f = *static_cast<F*>(context);
            for (int i = begin; i < end; ++i)
                f(i);
        },
        const_cast<void*>(static_cast<const void*>(&fn)));
}

} // namespace jobs
