#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace ui {

class Canvas;
class EventSystem;
class Graphic;

// The kinds of events the event system sends, in the order event triggers number them.
enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};
inline constexpr int kEventTriggerTypeCount = 17;

// What a pointer hit: the graphic's object, where, and in which order among the hits.
struct RaycastResult {
    engine::GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr; // the sorting unit
    int sortingOrder = 0;
    int depth = 0;         // draw index within the unit
    float distance = 0.0f; // along the ray, world units (0 for overlay canvases)
    math::Vector3 worldPosition;
    math::Vector2 screenPosition;
    bool isValid() const { return gameObject != nullptr; }
};

class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    // A handler marks the event as used so later ones may ignore it.
    void Use() { used_ = true; }
    bool used() const { return used_; }
    void Reset() { used_ = false; }

private:
    bool used_ = false;
};

// One pointer's state as the event system tracks it between its down and up, and what it hit.
// References to objects read null once those objects are destroyed.
class PointerEventData final : public BaseEventData {
public:
    int pointerId = 0;
    math::Vector2 position;      // screen pixels, origin bottom-left
    math::Vector2 delta;         // since the last event of this pointer
    math::Vector2 pressPosition; // where it went down
    float clickTime = 0.0f;      // unscaled seconds of the last click
    int clickCount = 0;          // 2 for a double click
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    engine::Ref<engine::GameObject> pointerEnter;    // the object it is over (the hit's object)
    engine::Ref<engine::GameObject> pointerPress;    // the object that took the press
    engine::Ref<engine::GameObject> rawPointerPress; // the object hit at the press
    engine::Ref<engine::GameObject> lastPress;
    engine::Ref<engine::GameObject> pointerDrag; // the object that drags
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // pointerEnter and its ancestors that received an enter, innermost first.
    std::vector<engine::Ref<engine::GameObject>> hovered;

    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

} // namespace ui
