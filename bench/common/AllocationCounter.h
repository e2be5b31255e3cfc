#pragma once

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

} // namespace bench
