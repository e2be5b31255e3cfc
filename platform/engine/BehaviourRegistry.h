#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

// The loop's lists of behaviours, one per frame callback, in registration order. Entries of
// destroyed behaviours are nulled in place and compacted after the pass, so a behaviour can be
// destroyed, or a new one added, from inside any callback.
class BehaviourRegistry {
public:
    static void Add(Behaviour* behaviour);
    static void Remove(Behaviour* behaviour);
    // Gives Start() to every enabled, active behaviour that has not had it yet.
    static void RunStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    static void Clear();

private:
    template <void (Behaviour::*Callback)()>
    static void RunList(std::vector<Behaviour*>& list);
};

} // namespace engine
