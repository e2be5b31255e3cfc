#pragma once

#include <string>

namespace fw {

// A snapshot of one class's pool, for tests and the debug overlay.
struct ReferencePoolInfo {
    std::string typeName;
    int unusedReferenceCount = 0;  // objects waiting in the pool
    int usingReferenceCount = 0;   // objects handed out by Acquire and not released yet
    int acquireReferenceCount = 0; // Acquire calls so far
    int releaseReferenceCount = 0; // Release calls so far
    int addReferenceCount = 0;     // objects the pool made (Acquire on an empty pool, Add)
    int removeReferenceCount = 0;  // objects the pool deleted (Remove, RemoveAll, ClearAll)
};

} // namespace fw
