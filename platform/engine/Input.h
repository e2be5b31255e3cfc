#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. Positions are screen pixels, origin bottom-left.
struct Touch {
    int fingerId = 0;
    math::Vector2 position;
    math::Vector2 deltaPosition; // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class PointerEventType : std::uint8_t { Down, Up, Move, Cancel };

// A press, release or move of one pointer (a finger, or the mouse with any button as pointer 0).
// Ids are small and stable while the pointer is down: the first finger down is 0, a second one 1,
// and a freed id is handed out again.
struct PointerEvent {
    PointerEventType type = PointerEventType::Down;
    int pointerId = 0;
    math::Vector2 position; // screen pixels, origin bottom-left
};

// Produces pointer events for a frame: the window's SDL events, or a script in headless runs.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events that belong to frame `frame` (Time::frameCount() of the frame starting).
    virtual void Poll(long frame, std::vector<PointerEvent>& out) = 0;
};

// Pointer input as the game reads it. Events arrive between frames (from SDL, through Queue or an
// InputSource) and are taken in at the start of the next frame, in the Input phase of the loop,
// so every callback of one frame sees the same state: the touches, the mouse-button view of
// pointer 0, and the ordered list of this frame's events for the UI event system.
class Input {
public:
    static int touchCount();
    // Throws std::out_of_range past touchCount().
    static const Touch& GetTouch(int index);

    // Button 0 follows pointer 0 (the mouse, or the first finger); other buttons are never down.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Last known position of pointer 0 (z = 0).
    static math::Vector3 mousePosition();

    // This frame's events in arrival order.
    static const std::vector<PointerEvent>& pointerEvents();

    // Adds an event for the next frame. Events for an unknown pointer (an Up without Down) are
    // dropped when taken in; a Down of a pointer already down counts as a Move.
    static void Queue(const PointerEvent& event);
    // The back control: Escape on a keyboard, the back button on a phone. Queued like the pointer
    // events and true for the one frame that takes it in.
    static void QueueBack();
    static bool GetBackDown();

    // A source polled at the start of each frame, after the queued events (null: none). Not owned.
    static void SetSource(InputSource* source);

    // Adds the loop hook that takes events in (idempotent); Runtime::Reset clears the state but
    // keeps the hook.
    static void Install();
    // Takes in queued events now (the hook calls this; tests may too).
    static void BeginFrame();
    static void Reset();
};

// A fixed list of events by frame, for headless runs and tests. Text form, one event a line:
//     <frame> down|up|move|cancel <pointerId> <x> <y>
// with '#' starting a comment.
class ScriptedInput final : public InputSource {
public:
    void Add(long frame, const PointerEvent& event);
    // Throws std::invalid_argument naming the line and what is wrong.
    static ScriptedInput Parse(const std::string& text);
    void Poll(long frame, std::vector<PointerEvent>& out) override;
    std::size_t size() const { return events_.size(); }

private:
    struct Entry {
        long frame;
        PointerEvent event;
    };
    std::vector<Entry> events_; // sorted by frame, stable
    std::size_t next_ = 0;
};

} // namespace engine
