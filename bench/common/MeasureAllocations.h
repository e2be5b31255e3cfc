#pragma once

#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

// The benchmark loop: runs `body` once per iteration and reports the heap allocations it made per
// iteration as the counter `counterName` (e.g. "allocs_per_frame"). Returns the iteration count.
template <class Body>
std::int64_t MeasureAllocations(benchmark::State& state, const char* counterName, Body&& body) {
    std::uint64_t allocations = 0;
    std::int64_t iterations = 0;
    for (auto _ : state) {
        support::AllocationScope scope;
        body();
        allocations += scope.count();
        ++iterations;
    }
    state.counters[counterName] =
        iterations ? static_cast<double>(allocations) / static_cast<double>(iterations) : 0.0;
    return iterations;
}

} // namespace bench
