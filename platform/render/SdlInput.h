#pragma once

#include "platform/engine/Input.h"

#include <array>
#include <cstdint>

union SDL_Event;

namespace render {

// Hands out the engine's small pointer ids (0-9) to SDL's mouse and fingers while they are down:
// the lowest free id, so a phone's first finger and the desktop's mouse are both pointer 0.
class PointerIds {
public:
    static constexpr std::int64_t kMouse = -1;
    // The id for a new press of `key`; -1 when all ids are taken. A key already down keeps its id.
    int Press(std::int64_t key);
    int Find(std::int64_t key) const; // -1 when not down
    void Release(std::int64_t key);
    bool Taken(int id) const { return id >= 0 && id < 10 && used_[static_cast<std::size_t>(id)]; }

private:
    std::array<std::int64_t, 10> keys_{};
    std::array<bool, 10> used_{};
};

// Turns one SDL mouse or touch event into an engine pointer event in screen pixels (origin
// bottom-left) of a `width` × `height` drawable; false for events that are not pointer input
// (or are SDL's mouse copies of touches, which would count every tap twice). `windowWidth` and
// `windowHeight` are the window's size in SDL's mouse units (differs from the drawable on
// high-density screens).
bool ToPointerEvent(const SDL_Event& event, int width, int height, int windowWidth, int windowHeight,
                    PointerIds& ids, engine::PointerEvent& out);

} // namespace render
