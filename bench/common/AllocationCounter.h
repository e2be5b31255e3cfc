#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

// Counts heap allocations made through the global operator new in a benchmark binary that links
// bench_common. Benchmarks read the count around the measured loop to prove a hot path allocates
// nothing in steady state.
namespace bench {

std::uint64_t AllocationCount();

// Allocations made while it is alive.
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    std::uint64_t count() const { return AllocationCount() - start_; }

private:
    std::uint64_t start_;
};

// The benchmark loop: runs `body` once per iteration and reports the heap allocations it made per
// iteration as the counter `counterName` (e.g. "allocs_per_frame"). Returns the iteration count.
template <class Body>
std::int64_t MeasureAllocations(benchmark::State& state, const char* counterName, Body&& body) {
    std::uint64_t allocations = 0;
    std::int64_t iterations = 0;
    for (auto _ : state) {
        AllocationScope scope;
        body();
        allocations += scope.count();
        ++iterations;
    }
    state.counters[counterName] =
        iterations ? static_cast<double>(allocations) / static_cast<double>(iterations) : 0.0;
    return iterations;
}

} // namespace bench
