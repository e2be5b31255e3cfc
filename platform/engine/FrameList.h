#pragma once

#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <span>
#include <vector>

namespace engine {

// The enabled instances of one kind of component that the loop advances once a frame, in the
// order they were enabled: particle systems, trails, animators, camera brains. The first Add
// installs one hook at `phase` / `order` that calls `item->FrameStep(Time::deltaTime())` on each.
// Items add themselves when enabled and remove themselves when disabled; an item removed during the
// walk is skipped safely (the walk goes by index).
template <class T>
class FrameList {
public:
    static void Add(T* item, PlayerLoop::Phase phase, int order) {
        static const bool installed = [&] {
            PlayerLoop::AddHook(
                phase,
                [] {
                    const float dt = Time::deltaTime();
                    auto& list = Items();
                    for (std::size_t i = 0; i < list.size(); ++i)
                        list[i]->FrameStep(dt);
                },
                order);
            return true;
        }();
        (void)installed;
        auto& list = Items();
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    static void Remove(T* item) { std::erase(Items(), item); }
    static std::span<T* const> All() { return Items(); }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> list;
        return list;
    }
};

} // namespace engine
