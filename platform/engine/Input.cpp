/*
 * Turns queued and polled pointer events into input state for one frame at a time. Queue and
 * QueueBack only store what arrives; BeginFrame, run by the loop hook from Install, ages the old
 * touches, polls the source and applies the events in order. Apply updates the touch list and the
 * button view of pointer 0, and records accepted events for pointerEvents. This state is one
 * static object reached through S(). ScriptedInput is a source that replays events parsed from
 * text.
 */
#include "platform/engine/Input.h"

#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace engine {
namespace {

// Ids run from 0 to 9, and lastPositions is indexed by id, so Apply turns away ids outside that
// range first.
constexpr std::size_t kMaxPointers = 10;

struct InputState {
    std::vector<PointerEvent> queued;         // arrived since the last frame
    std::vector<PointerEvent> frame;          // this frame's events
    std::vector<Touch> touches;               // pointers down (or released) this frame
    std::vector<math::Vector2> lastPositions; // by pointer id, where each pointer was last frame
    InputSource* source = nullptr;
    math::Vector2 mouse;
    bool mouseDown = false, mousePressed = false, mouseReleased = false;
    bool backQueued = false, backDown = false;
    bool hooked = false;
    bool resetHooked = false;

    InputState() {
        queued.reserve(64);
        frame.reserve(64);
        touches.reserve(kMaxPointers);
        lastPositions.resize(kMaxPointers);
    }
};

InputState& S() {
    static InputState s;
    // The flag is set before registering and Reset does not clear it, so the listener is added
    // once.
    if (!s.resetHooked) {
        s.resetHooked = true;
        Runtime::AddResetListener(&Input::Reset);
    }
    return s;
}

Touch* FindTouch(InputState& s, int id) {
    for (Touch& t : s.touches) {
        if (t.fingerId == id) return &t;
    }
    return nullptr;
}

// Applies one event to the touch list; returns false when the event is dropped.
bool Apply(InputState& s, PointerEvent& e) {
    if (e.pointerId < 0 || static_cast<std::size_t>(e.pointerId) >= kMaxPointers) return false;
    Touch* t = FindTouch(s, e.pointerId);
    // A touch that ended this frame stays in the list until the next BeginFrame but no longer
    // counts as down.
    const bool live = t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
    switch (e.type) {
    case PointerEventType::Down:
        if (live) {
            // The event itself is rewritten, so the frame's list also records a Move. The second
            // call cannot recurse again.
            e.type = PointerEventType::Move;
            return Apply(s, e);
        }
        if (!t) {
            s.touches.push_back({e.pointerId, e.position, {}, TouchPhase::Began});
        } else {
            // Released and pressed again within one frame: a new press.
            *t = {e.pointerId, e.position, {}, TouchPhase::Began};
        }
        // Starts the delta at the press. A press at (100, 50) that moves to (110, 50) in the same
        // frame gives (10, 0), not the distance from where this pointer was last released.
        s.lastPositions[static_cast<std::size_t>(e.pointerId)] = e.position;
        break;
    case PointerEventType::Move:
        if (!live) {
            // The mouse moves while no button is down: only its position changes.
            if (e.pointerId != 0) return false;
            break;
        }
        // Began wins for the whole frame, so code that reads touches once a frame does not miss
        // the press.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        t->position = e.position;
        break;
    case PointerEventType::Up:
    case PointerEventType::Cancel:
        if (!live) return false;
        t->position = e.position;
        t->phase = e.type == PointerEventType::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        break;
    }
    if (e.pointerId == 0) {
        s.mouse = e.position;
        if (e.type == PointerEventType::Down) {
            s.mouseDown = true;
            s.mousePressed = true;
        } else if (e.type == PointerEventType::Up || e.type == PointerEventType::Cancel) {
            if (s.mouseDown) s.mouseReleased = true;
            s.mouseDown = false;
        }
    }
    s.frame.push_back(e);
    return true;
}

} // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

// The reference is good until the next BeginFrame or Reset changes the touch list.
const Touch& Input::GetTouch(int index) {
    InputState& s = S();
    if (index < 0 || static_cast<std::size_t>(index) >= s.touches.size())
        throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " past the " +
                                std::to_string(s.touches.size()) + " touches");
    return s.touches[static_cast<std::size_t>(index)];
}

// A press and release taken in together leave mouseDown false; the second test still reports the
// button held for that one frame.
bool Input::GetMouseButton(int button) {
    return button == 0 && (S().mouseDown || (S().mousePressed && S().mouseReleased));
}
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().mousePressed; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().mouseReleased; }
math::Vector3 Input::mousePosition() { return {S().mouse.x, S().mouse.y, 0.0f}; }
const std::vector<PointerEvent>& Input::pointerEvents() { return S().frame; }

void Input::Queue(const PointerEvent& event) { S().queued.push_back(event); }
void Input::SetSource(InputSource* source) { S().source = source; }

void Input::Install() {
    InputState& s = S();
    if (s.hooked) return;
    s.hooked = true;
    PlayerLoop::AddHook(PlayerLoop::Phase::Input, &Input::BeginFrame);
}

void Input::BeginFrame() {
    InputState& s = S();
    // Last frame's releases leave; the rest become stationary until they move.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        // Saved before this frame's events, so the delta covers all moves of the frame: from (10,
        // 10) through (12, 10) to (15, 10) gives (5, 0).
        s.lastPositions[static_cast<std::size_t>(t.fingerId)] = t.position;
    }
    s.frame.clear();
    s.mousePressed = false;
    s.mouseReleased = false;
    // Several QueueBack calls between frames merge into one press.
    s.backDown = s.backQueued;
    s.backQueued = false;
    if (s.source) s.source->Poll(Time::frameCount(), s.queued);
    for (PointerEvent& e : s.queued)
        Apply(s, e);
    s.queued.clear();
    for (Touch& t : s.touches)
        t.deltaPosition = t.position - s.lastPositions[static_cast<std::size_t>(t.fingerId)];
}

void Input::Reset() {
    InputState& s = S();
    s.queued.clear();
    s.frame.clear();
    s.touches.clear();
    std::fill(s.lastPositions.begin(), s.lastPositions.end(), math::Vector2{});
    s.source = nullptr;
    s.mouse = {};
    s.mouseDown = s.mousePressed = s.mouseReleased = false;
    s.backQueued = s.backDown = false;
}

void Input::QueueBack() { S().backQueued = true; }

bool Input::GetBackDown() { return S().backDown; }

void ScriptedInput::Add(long frame, const PointerEvent& event) {
    // Keep frame order; events of one frame keep the order they were added in.
    auto at = std::upper_bound(events_.begin(), events_.end(), frame,
                               [](long f, const Entry& e) { return f < e.frame; });
    // With frames 1, 3, 3, 5 a new entry for 3 goes in at index 3, behind its equals.
    events_.insert(at, {frame, event});
}

ScriptedInput ScriptedInput::Parse(const std::string& text) {
    ScriptedInput script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so errors name the line as it stands in the text.
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string first;
        if (!(in >> first)) continue;
        auto fail = [&](const std::string& what) {
            throw std::invalid_argument("input script line " + std::to_string(number) + ": " + what);
        };
        long frame = 0;
        try {
            std::size_t used = 0;
            frame = std::stol(first, &used);
            // stol stops at the first bad character: "12ab" yields 12 with used = 2 of 4, which is
            // refused.
            if (used != first.size()) fail("frame '" + first + "' is not a number");
        } catch (const std::logic_error&) {
            // Catches stol's invalid_argument and out_of_range, and also the throw from the fail
            // call above, which is raised again with the same text.
            fail("frame '" + first + "' is not a number");
        }
        if (frame < 1) fail("frame " + std::to_string(frame) + " is before the first frame (1)");
        std::string kind;
        PointerEvent e;
        if (!(in >> kind)) fail("missing the event kind (down, up, move or cancel)");
        if (kind == "down")
            e.type = PointerEventType::Down;
        else if (kind == "up")
            e.type = PointerEventType::Up;
        else if (kind == "move")
            e.type = PointerEventType::Move;
        else if (kind == "cancel")
            e.type = PointerEventType::Cancel;
        else
            fail("unknown event kind '" + kind + "' (down, up, move or cancel)");
        if (!(in >> e.pointerId >> e.position.x >> e.position.y)) fail("expected <pointerId> <x> <y>");
        // Refused here because Apply would drop such an event without a word.
        if (e.pointerId < 0 || static_cast<std::size_t>(e.pointerId) >= kMaxPointers)
            fail("pointer id " + std::to_string(e.pointerId) + " outside 0-" +
                 std::to_string(kMaxPointers - 1));
        std::string extra;
        if (in >> extra) fail("unexpected '" + extra + "' after the position");
        script.Add(frame, e);
    }
    return script;
}

// next_ only moves forward, so frames must be polled in rising order. Events of frames that were
// passed over are dropped, not delivered late.
void ScriptedInput::Poll(long frame, std::vector<PointerEvent>& out) {
    // Skip what belongs to frames already past (a script started late).
    while (next_ < events_.size() && events_[next_].frame < frame)
        ++next_;
    while (next_ < events_.size() && events_[next_].frame == frame)
        out.push_back(events_[next_++].event);
}

} // namespace engine
