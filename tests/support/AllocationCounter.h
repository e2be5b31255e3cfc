#pragma once

#include <cstdint>

// Counts heap allocations made through the global operator new, in any test or benchmark binary
// that links alloc_counter (it replaces the global allocation functions). Used to prove that a hot
// path allocates nothing in steady state.
namespace support {

std::uint64_t AllocationCount();

// Allocations made while it is alive.
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    std::uint64_t count() const { return AllocationCount() - start_; }

private:
    std::uint64_t start_;
};

} // namespace support
