/*
 * Turns the frame's pointer events into handler calls on scene objects. Update refreshes the
 * canvases and passes each event to ProcessPointerEvent, which updates that pointer's slot and
 * hands it to Press, Moved or Release. These find the object under the pointer with a raycast,
 * keep the hover chain right through HandleEnterExit and send everything else through
 * ExecuteEvents. The slots carry state between events: what Press records as pressed and draggable
 * decides what Moved and Release send. hits_ and scratch_ are work lists shared by all pointers.
 */
#include "platform/ui/EventSystem.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// Kept in order of enabling and not owning. The local static is built on first use, so it exists
// whenever the first event system needs it.
std::vector<EventSystem*>& Enabled() {
    static std::vector<EventSystem*> list;
    return list;
}
} // namespace

EventSystem::EventSystem() {
    hits_.reserve(32);
    scratch_.reserve(16);
    for (auto& p : pointers_)
        p.hovered.reserve(16);
}

EventSystem::~EventSystem() {
    // Covers an object destroyed while still listed; erasing an absent entry does nothing.
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void EventSystem::OnEnable() {
    auto& list = Enabled();
    // Removing first keeps one entry per system and moves a re-enabled one to the back, where
    // current() looks.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.push_back(this);
}

void EventSystem::OnDisable() {
    // Pointers still down are released without clicks, so nothing stays pressed or hovered.
    for (int i = 0; i < kMaxPointers; ++i) {
        if (down_[static_cast<std::size_t>(i)]) Release(pointers_[static_cast<std::size_t>(i)], true);
        // Also reaches pointers that hover without being pressed.
        HandleEnterExit(pointers_[static_cast<std::size_t>(i)], nullptr);
    }
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

EventSystem* EventSystem::current() {
    auto& list = Enabled();
    // Disabling the last one makes the one enabled before it current again.
    return list.empty() ? nullptr : list.back();
}

void EventSystem::RaycastAll(const math::Vector2& screen, std::vector<RaycastResult>& out) {
    out.clear();
    const auto& units = Canvas::sortedUnits();
    // Both loops run backwards because later units and graphics lie on top, so hits come out
    // topmost first without a sort.
    for (auto u = units.rbegin(); u != units.rend(); ++u) {
        Canvas* unit = *u;
        // The root decides how the ray is built and which space the graphics map into; the unit
        // supplies the graphics and sorting order.
        const Canvas* root = unit->rootCanvas();
        math::Vector3 origin, direction;
        if (root->drawsInScreenPixels()) {
            // World units are screen pixels here, so the ray starts at z = -1 and runs straight
            // along +z.
            origin = {screen.x, screen.y, -1.0f};
            direction = {0.0f, 0.0f, 1.0f};
        } else {
            const engine::Camera* camera = root->eventCamera();
            // No camera means no ray, so the whole unit is passed over.
            if (!camera) continue;
            camera->ScreenPointToRay(screen, origin, direction);
        }
        const math::Matrix4x4 worldToCanvas = root->transform()->worldToLocalMatrix();
        const math::Matrix4x4 canvasToWorld = root->transform()->localToWorldMatrix();
        // The origin is a point and takes the matrix's translation; the direction must not.
        const math::Vector3 o = worldToCanvas.MultiplyPoint3x4(origin);
        const math::Vector3 d = worldToCanvas.MultiplyVector(direction);
        const auto& graphics = unit->graphics();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Graphic* graphic = *g;
            if (!graphic || !graphic->raycastTarget() || graphic->raycastBlockedByGroup() ||
                !graphic->isActiveAndEnabled())
                continue;
            // The hit is found in the graphic's own space, where it lies in the plane z = 0, so
            // rotation and scale need no special case.
            const math::Matrix4x4 toLocal = graphic->localToCanvas().inverse();
            const math::Vector3 lo = toLocal.MultiplyPoint3x4(o);
            const math::Vector3 ld = toLocal.MultiplyVector(d);
            // A ray parallel to the plane never meets it, and the division below would blow up.
            if (std::abs(ld.z) < 1e-8f) continue;
            // Solves lo.z + t * ld.z = 0: lo.z = -1 and ld.z = 1 give t = 1. A negative t puts the
            // plane behind the ray's start.
            const float t = -lo.z / ld.z;
            if (t < 0.0f) continue;
            const math::Vector3 local = lo + ld * t;
            if (!graphic->IsRaycastLocationValid({local.x, local.y})) continue;
            const math::Vector3 inCanvas = graphic->localToCanvas().MultiplyPoint3x4(local);
            // The clip rectangle is in canvas space, hence the converted point; a point exactly on
            // an edge still counts as inside.
            if (graphic->hasClipRect()) {
                const math::Rect& clip = graphic->clipRect();
                if (inCanvas.x < clip.xMin() || inCanvas.x > clip.xMax() || inCanvas.y < clip.yMin() ||
                    inCanvas.y > clip.yMax())
                    continue;
            }
            RaycastResult hit;
            hit.gameObject = graphic->gameObject();
            hit.graphic = graphic;
            hit.canvas = unit;
            hit.sortingOrder = unit->sortingOrder();
            hit.depth = graphic->depth();
            hit.worldPosition = canvasToWorld.MultiplyPoint3x4(inCanvas);
            // The ray's start is arbitrary on a screen-pixel canvas, so the distance carries no
            // meaning there and is reported as 0.
            hit.distance = root->drawsInScreenPixels() ? 0.0f : (hit.worldPosition - origin).magnitude();
            hit.screenPosition = screen;
            out.push_back(hit);
        }
    }
}

const PointerEventData* EventSystem::pointerData(int pointerId) const {
    if (pointerId < 0 || pointerId >= kMaxPointers) return nullptr;
    return &pointers_[static_cast<std::size_t>(pointerId)];
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* data = pointerData(pointerId);
    return data && data->pointerEnter;
}

// Does no range check: the caller must have validated the id, as ProcessPointerEvent does.
PointerEventData& EventSystem::Data(int pointerId) { return pointers_[static_cast<std::size_t>(pointerId)]; }

void EventSystem::Raycast(PointerEventData& data) {
    RaycastAll(data.position, hits_);
    // With no hit, a default result replaces the previous one, so an old target does not linger.
    data.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
}

void EventSystem::HandleEnterExit(PointerEventData& data, engine::GameObject* newEnter) {
    engine::GameObject* oldEnter = data.pointerEnter.get();
    // A null pointerEnter with objects still in hovered does not count as unchanged: those objects
    // have yet to get their exits.
    if (newEnter == oldEnter && (newEnter || data.hovered.empty())) return;

    // Exits go from the old object up to (not including) the first ancestor shared with the new
    // one; enters from below that ancestor down to the new object, outermost first.
    engine::GameObject* common = nullptr;
    // Tests each ancestor of the old object against the whole new chain. Moving from button A to
    // button B in one panel finds the panel: A gets an exit, B an enter, and the panel hears
    // nothing.
    for (engine::GameObject* a = oldEnter; a && !common; a = a->parent()) {
        for (engine::GameObject* b = newEnter; b; b = b->parent()) {
            if (a == b) {
                common = a;
                break;
            }
        }
    }
    // Exits walk a copy, since handlers receive data by reference and hovered is emptied before
    // the first one runs.
    scratch_.clear();
    for (auto& ref : data.hovered)
        scratch_.push_back(ref);
    data.hovered.clear();
    for (auto& ref : scratch_) {
        engine::GameObject* node = ref.get();
        if (!node) continue;
        // The list runs innermost first, so everything from the common ancestor on is still
        // hovered.
        if (node == common) break;
        ExecuteEvents::Execute(node, data, EventTriggerType::PointerExit);
    }
    // Set between exits and enters: exit handlers still see the old object here, enter handlers
    // the new one.
    data.pointerEnter = newEnter;
    // Keep the still-hovered ancestors (from the common one up) and enter the new ones.
    scratch_.clear();
    for (engine::GameObject* node = newEnter; node && node != common; node = node->parent())
        scratch_.push_back(node);
    // Filled from the inside out, so reading backwards enters the outermost first.
    for (auto it = scratch_.rbegin(); it != scratch_.rend(); ++it) {
        if (engine::GameObject* node = it->get())
            ExecuteEvents::Execute(node, data, EventTriggerType::PointerEnter);
    }
    // Stores the full chain up to the root, innermost first, which is the order the next exit walk
    // relies on.
    for (engine::GameObject* node = newEnter; node; node = node->parent())
        data.hovered.push_back(node);
}

void EventSystem::Press(PointerEventData& data) {
    data.Reset();
    data.delta = math::Vector2::zero;
    // Moved measures the drag threshold from this point.
    data.pressPosition = data.position;
    data.eligibleForClick = true;
    data.dragging = false;
    Raycast(data);
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    engine::GameObject* target = data.pointerCurrentRaycast.gameObject;
    HandleEnterExit(data, target);

    // With nothing under the pointer, target is null, and so are the press and drag objects
    // recorded below.
    engine::GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy(target, data, EventTriggerType::PointerDown);
    // Something that only clicks still takes the press.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler(target, EventTriggerType::PointerClick);

    const float now = engine::Time::realtimeSinceStartup();
    // Counts presses on one object that follow each other closely. With 0.3 seconds, presses at
    // 1.0, 1.2 and 1.6 count 1, 2 and then 1 again. Testing pressed first keeps two presses on
    // nothing from matching as null.
    if (pressed && pressed == data.lastPress.get() && now - data.clickTime < doubleClickTime)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.clickTime = now;

    data.pointerPress = pressed;
    data.rawPointerPress = target;
    // Only a Drag handler makes an object the dragger; one that has just BeginDrag is not found.
    data.pointerDrag = ExecuteEvents::GetEventHandler(target, EventTriggerType::Drag);
    if (data.pointerDrag)
        ExecuteEvents::Execute(data.pointerDrag.get(), data, EventTriggerType::InitializePotentialDrag);
}

void EventSystem::Moved(PointerEventData& data) {
    Raycast(data);
    HandleEnterExit(data, data.pointerCurrentRaycast.gameObject);
    engine::GameObject* drag = data.pointerDrag.get();
    // A pointer that is not down ends here too, as Release clears pointerDrag; it only hovers.
    if (!drag) return;
    if (!data.dragging) {
        const float moved = (data.position - data.pressPosition).magnitude();
        // Measures the straight distance from the press, not the path travelled: going from (100,
        // 100) to (106, 108) is exactly 10 and starts the drag at the default threshold.
        if (!data.useDragThreshold || moved >= static_cast<float>(pixelDragThreshold)) {
            ExecuteEvents::Execute(drag, data, EventTriggerType::BeginDrag);
            data.dragging = true;
        }
    }
    if (data.dragging) {
        // A drag takes over: the pressed object (when it is not the dragger) is released and will
        // not be clicked.
        if (engine::GameObject* pressed = data.pointerPress.get(); pressed && pressed != drag) {
            ExecuteEvents::Execute(pressed, data, EventTriggerType::PointerUp);
            data.eligibleForClick = false;
            data.pointerPress = nullptr;
            data.rawPointerPress = nullptr;
        }
        // The first Drag follows BeginDrag within the same event.
        ExecuteEvents::Execute(data.pointerDrag.get(), data, EventTriggerType::Drag);
    }
}

void EventSystem::Release(PointerEventData& data, bool cancelled) {
    if (!cancelled) Raycast(data);
    // A null target shuts off both click and drop for a cancelled pointer, while up and end-drag
    // still go out.
    engine::GameObject* target = cancelled ? nullptr : data.pointerCurrentRaycast.gameObject;
    engine::GameObject* pressed = data.pointerPress.get();
    if (pressed) ExecuteEvents::Execute(pressed, data, EventTriggerType::PointerUp);
    engine::GameObject* clickHandler = ExecuteEvents::GetEventHandler(target, EventTriggerType::PointerClick);
    // Releasing over a child of the pressed button still clicks, because the search climbs to the
    // button. A release that clicks sends no drop.
    if (!cancelled && pressed && pressed == clickHandler && data.eligibleForClick) {
        ExecuteEvents::Execute(pressed, data, EventTriggerType::PointerClick);
    } else if (!cancelled && data.dragging && target) {
        ExecuteEvents::ExecuteHierarchy(target, data, EventTriggerType::Drop);
    }
    if (data.dragging && data.pointerDrag)
        ExecuteEvents::Execute(data.pointerDrag.get(), data, EventTriggerType::EndDrag);
    data.eligibleForClick = false;
    // Press compares against this for the click count. It is null after a drag took the press
    // over, so the next press counts from 1.
    data.lastPress = data.pointerPress;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
    // A finger that lifts leaves whatever it was over.
    HandleEnterExit(data, nullptr);
}

void EventSystem::ProcessPointerEvent(const engine::PointerEvent& event) {
    if (event.pointerId < 0 || event.pointerId >= kMaxPointers) return;
    const auto index = static_cast<std::size_t>(event.pointerId);
    PointerEventData& data = Data(event.pointerId);
    data.pointerId = event.pointerId;
    // Must be taken before position is overwritten. Press sets it back to zero, since a new touch
    // has no meaningful earlier position.
    data.delta = event.position - data.position;
    data.position = event.position;
    switch (event.type) {
    case engine::PointerEventType::Down:
        // A second down without an up is treated as a move, so the press in progress keeps its
        // objects.
        if (down_[index]) {
            Moved(data);
        } else {
            down_[index] = true;
            Press(data);
        }
        break;
    case engine::PointerEventType::Move:
        Moved(data);
        break;
    case engine::PointerEventType::Up:
    case engine::PointerEventType::Cancel:
        // An up or cancel without a press has nothing to release.
        if (!down_[index]) break;
        down_[index] = false;
        Release(data, event.type == engine::PointerEventType::Cancel);
        break;
    }
}

void EventSystem::Update() {
    // Without this, several enabled systems would each send the same events.
    if (current() != this) return;
    const auto& events = engine::Input::pointerEvents();
    if (events.empty()) return;
    // Raycasts read the canvases' graphics, so this comes before the first event, once for the
    // batch.
    Canvas::ForceUpdateCanvases();
    for (const auto& event : events)
        ProcessPointerEvent(event);
}

} // namespace ui
