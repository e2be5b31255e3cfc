#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The optimiser may remove a new/delete pair whose memory nobody reads (and does, at -O2): each
// allocation is published here, where it must assume someone reads it.
const void* volatile published = nullptr;
void Publish(const void* p) { published = p; }

} // namespace

// The allocs_per_* figures and the no-allocation tests read 0 also when the counter is not wired
// in at all; this proves the replaced operator new is the one the binary uses.
TEST(AllocationCounter, CountsEveryGlobalNewWhileInScope) {
    support::AllocationScope scope;
    auto one = std::make_unique<int>(1);
    Publish(one.get());
    std::vector<int> many(100);
    Publish(many.data());
    auto* array = new int[4];
    Publish(array);
    delete[] array;
    EXPECT_EQ(scope.count(), 3u);
}

TEST(AllocationCounter, ReadsZeroWhenNothingIsAllocated) {
    std::vector<int> reserved;
    reserved.reserve(8);
    support::AllocationScope scope;
    for (int i = 0; i < 8; ++i)
        reserved.push_back(i);
    EXPECT_EQ(scope.count(), 0u);
}
