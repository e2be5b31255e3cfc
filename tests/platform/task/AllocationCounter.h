#pragma once

#include <cstddef>

namespace task::testing {

// Counts global operator new calls made while a counter is alive (this test binary replaces the
// global allocation functions). Used to prove that waiting allocates nothing per frame.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::size_t Count() const;

private:
    std::size_t start_;
};

} // namespace task::testing
