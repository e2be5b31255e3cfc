/*
 * Turns SDL mouse and finger events into engine pointer events, using a ten-slot table that gives
 * each held mouse or finger key a small id. A press takes a slot, motion looks it up, and a
 * release frees it once the id has been read for the Up event. Positions come out in drawable
 * pixels with y growing upwards. The table carries the state from one event to the next, so
 * callers must pass the same one each time, in arrival order.
 */
#include "platform/render/SdlInput.h"

#include <SDL.h>

namespace render {

// The lookup comes first so that a repeated press cannot take a second slot. If keys hold 0 and 1
// and the first is released, the next new key gets 0 while the other keeps 1.
int PointerIds::Press(std::int64_t key) {
    if (const int id = Find(key); id >= 0) return id;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (!used_[i]) {
            used_[i] = true;
            keys_[i] = key;
            return static_cast<int>(i);
        }
    }
    return -1;
}

int PointerIds::Find(std::int64_t key) const {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        // The flag has to be tested too: released slots keep their old key and unused ones hold 0,
        // which is also what FingerKey gives for touch 0, finger 0.
        if (used_[i] && keys_[i] == key) return static_cast<int>(i);
    }
    return -1;
}

void PointerIds::Release(std::int64_t key) {
    if (const int id = Find(key); id >= 0) used_[static_cast<std::size_t>(id)] = false;
}

namespace {
std::int64_t FingerKey(SDL_TouchID touch, SDL_FingerID finger) {
    // Fingers of different touch devices stay apart; ids within a device are small.
    return (static_cast<std::int64_t>(touch) << 20) ^ static_cast<std::int64_t>(finger);
}
} // namespace

bool ToPointerEvent(const SDL_Event& e, int width, int height, int windowWidth, int windowHeight,
                    PointerIds& ids, engine::PointerEvent& out) {
    // With a window 800 wide and a drawable 1600 wide, sx is 2 and mouse x 100 becomes 200. A zero
    // window size falls back to 1 instead of dividing by zero.
    const float sx = windowWidth > 0 ? static_cast<float>(width) / static_cast<float>(windowWidth) : 1.0f;
    const float sy = windowHeight > 0 ? static_cast<float>(height) / static_cast<float>(windowHeight) : 1.0f;
    const auto mousePos = [&](int x, int y) {
        return math::Vector2{static_cast<float>(x) * sx,
                             static_cast<float>(height) - static_cast<float>(y) * sy};
    };
    // SDL gives finger positions as fractions of the window, so the drawable size alone scales
    // them.
    const auto fingerPos = [&](float x, float y) {
        return math::Vector2{x * static_cast<float>(width), (1.0f - y) * static_cast<float>(height)};
    };
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return false;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // Any button is the one pointer; a second button while one is down changes nothing.
        const int id = down ? ids.Press(PointerIds::kMouse) : ids.Find(PointerIds::kMouse);
        if (id < 0) return false;
        if (!down) ids.Release(PointerIds::kMouse);
        out = {down ? engine::PointerEventType::Down : engine::PointerEventType::Up, id,
               mousePos(e.button.x, e.button.y)};
        return true;
    }
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        int id = ids.Find(PointerIds::kMouse);
        // Hovering moves pointer 0's position only (Input keeps it as the mouse position), unless
        // a finger holds pointer 0.
        if (id < 0) {
            if (ids.Taken(0)) return false;
            id = 0;
        }
        out = {engine::PointerEventType::Move, id, mousePos(e.motion.x, e.motion.y)};
        return true;
    }
    case SDL_FINGERDOWN: {
        const int id = ids.Press(FingerKey(e.tfinger.touchId, e.tfinger.fingerId));
        if (id < 0) return false; // more than ten fingers
        out = {engine::PointerEventType::Down, id, fingerPos(e.tfinger.x, e.tfinger.y)};
        return true;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const std::int64_t key = FingerKey(e.tfinger.touchId, e.tfinger.fingerId);
        const int id = ids.Find(key);
        if (id < 0) return false;
        const bool up = e.type == SDL_FINGERUP;
        // The id was copied before this, so the Up event still carries it although the slot is
        // already free for the next press.
        if (up) ids.Release(key);
        out = {up ? engine::PointerEventType::Up : engine::PointerEventType::Move, id,
               fingerPos(e.tfinger.x, e.tfinger.y)};
        return true;
    }
    default:
        return false;
    }
}

} // namespace render
