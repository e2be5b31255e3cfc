/*
 * Replaces the global allocation functions with versions built on malloc and free that tally
 * requests while at least one counter object is alive. A counter remembers the running total at
 * its construction and reports the difference, so the total itself is never reset.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

std::size_t g_allocations = 0;
// A depth instead of a flag: when counters nest, destroying the inner one leaves the outer one
// counting.
int g_counting = 0;

void* Allocate(std::size_t size) {
    if (g_counting > 0) ++g_allocations;
    // malloc(0) may return null, which would look like a failure, so an empty request asks for one
    // byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace task::testing {

AllocationCounter::AllocationCounter() : start_(g_allocations) { ++g_counting; }
AllocationCounter::~AllocationCounter() { --g_counting; }
std::size_t AllocationCounter::Count() const { return g_allocations - start_; }

} // namespace task::testing
