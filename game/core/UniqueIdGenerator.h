#pragma once

#include <atomic>

namespace Game {

// Hands out the class-wide IDs of systems, entity components, forms and game events: 0, 1, 2, …
// from one counter, so IDs of different kinds never collide. The values depend on the order in
// which classes are first used; they are valid for one run only and never stored.
class UniqueIdGenerator {
public:
    // The current value, then the counter moves on.
    static int GetUniqueId() { return id.fetch_add(1, std::memory_order_relaxed); }

    // The class-wide ID of T, drawn the first time it is asked for and the same ever after.
    // Classes expose it as their `UniqueId`:
    //     static int UniqueId() { return UniqueIdGenerator::Of<CarEngine>(); }
    template <class T>
    static int Of() {
        static const int uniqueId = GetUniqueId();
        return uniqueId;
    }

private:
    static inline std::atomic<int> id{0};
};

} // namespace Game
