#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/math/Vector2.h"
#include "platform/ui/EventData.h"

#include <array>
#include <vector>

namespace engine {
struct PointerEvent;
}

namespace ui {

// Turns pointer input into UI events. Each frame (in its Update) it brings the canvases up to date
// and handles this frame's pointer events in order: a press raycasts the graphics (topmost first)
// and sends enter and down to the hit object or the nearest ancestor that handles them; moves send
// enter / exit as the pointer crosses objects and, past the drag threshold, begin-drag and drag;
// a release sends up, then click when it ends on the object that took the press (and drop where
// a drag ended), then end-drag and exit. Up to kMaxPointers pointers are tracked at once.
//
// One event system is current at a time (the last enabled); pointer handling allocates nothing
// once its lists have grown.
class EventSystem final : public engine::Behaviour {
public:
    static constexpr int kMaxPointers = 10;

    // Pixels a pressed pointer must move before a drag begins.
    int pixelDragThreshold = 10;
    // Unscaled seconds within which a second click on the same object counts as a double click.
    float doubleClickTime = 0.3f;

    static EventSystem* current();

    // Every graphic under the screen point that takes raycasts, topmost first.
    static void RaycastAll(const math::Vector2& screenPosition, std::vector<RaycastResult>& out);

    // Handles one pointer event now (Update calls it for the frame's events; tests may call it).
    void ProcessPointerEvent(const engine::PointerEvent& event);

    // The pointer's data while it is tracked, or null.
    const PointerEventData* pointerData(int pointerId) const;
    bool IsPointerOverGameObject(int pointerId = 0) const;

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    EventSystem();
    ~EventSystem() override;

private:
    PointerEventData& Data(int pointerId);
    void Raycast(PointerEventData& data);
    void HandleEnterExit(PointerEventData& data, engine::GameObject* newEnter);
    void Press(PointerEventData& data);
    void Release(PointerEventData& data, bool cancelled);
    void Moved(PointerEventData& data);

    std::array<PointerEventData, kMaxPointers> pointers_;
    std::array<bool, kMaxPointers> down_{};
    std::vector<RaycastResult> hits_;
    std::vector<engine::Ref<engine::GameObject>> scratch_;
};

} // namespace ui
