/*
 * Finds and calls the event handlers among an object's components. Dispatch does the matching for
 * one component, and either calls the handler or just reports that it exists. CanHandle uses the
 * second mode, Execute the first. GetEventHandler climbs the parents with CanHandle, and
 * ExecuteHierarchy sends the event to the object it finds.
 */
#include "platform/engine/Behaviour.h"
#include "platform/ui/EventHandlers.h"

namespace ui {

namespace {

// A component that is not a Behaviour has no enabled state, so it counts as live until it is being
// destroyed.
bool IsLive(engine::Component* c) {
    if (c->IsDestroying()) return false;
    auto* b = dynamic_cast<engine::Behaviour*>(c);
    return !b || b->isActiveAndEnabled();
}

// Calls the handler of `type` on one component; false when it has none (or the data is not of
// the kind the handler takes).
bool Dispatch(engine::Component* c, BaseEventData& data, EventTriggerType type, bool call) {
    // Null when data is a plain BaseEventData.
    auto* p = dynamic_cast<PointerEventData*>(&data);
    auto pointer = [&](auto* handler, auto fn) {
        if (!handler) return false;
        if (call && p) (handler->*fn)(*p);
        // Asking without calling needs only the handler, so a plain probe will do; a real call
        // with non-pointer data counts as not handled.
        return p != nullptr || !call;
    };
    auto base = [&](auto* handler, auto fn) {
        if (!handler) return false;
        if (call) (handler->*fn)(data);
        return true;
    };
    // The handler interfaces are unrelated to Component, so each case needs a dynamic_cast across
    // the object's bases. It gives null when the component does not implement the interface, and
    // the lambdas turn that into false.
    switch (type) {
    case EventTriggerType::PointerEnter:
        return pointer(dynamic_cast<IPointerEnterHandler*>(c), &IPointerEnterHandler::OnPointerEnter);
    case EventTriggerType::PointerExit:
        return pointer(dynamic_cast<IPointerExitHandler*>(c), &IPointerExitHandler::OnPointerExit);
    case EventTriggerType::PointerDown:
        return pointer(dynamic_cast<IPointerDownHandler*>(c), &IPointerDownHandler::OnPointerDown);
    case EventTriggerType::PointerUp:
        return pointer(dynamic_cast<IPointerUpHandler*>(c), &IPointerUpHandler::OnPointerUp);
    case EventTriggerType::PointerClick:
        return pointer(dynamic_cast<IPointerClickHandler*>(c), &IPointerClickHandler::OnPointerClick);
    case EventTriggerType::Drag:
        return pointer(dynamic_cast<IDragHandler*>(c), &IDragHandler::OnDrag);
    case EventTriggerType::Drop:
        return pointer(dynamic_cast<IDropHandler*>(c), &IDropHandler::OnDrop);
    case EventTriggerType::Scroll:
        return pointer(dynamic_cast<IScrollHandler*>(c), &IScrollHandler::OnScroll);
    case EventTriggerType::UpdateSelected:
        return base(dynamic_cast<IUpdateSelectedHandler*>(c), &IUpdateSelectedHandler::OnUpdateSelected);
    case EventTriggerType::Select:
        return base(dynamic_cast<ISelectHandler*>(c), &ISelectHandler::OnSelect);
    case EventTriggerType::Deselect:
        return base(dynamic_cast<IDeselectHandler*>(c), &IDeselectHandler::OnDeselect);
    case EventTriggerType::Move:
        return base(dynamic_cast<IMoveHandler*>(c), &IMoveHandler::OnMove);
    case EventTriggerType::InitializePotentialDrag:
        return pointer(dynamic_cast<IInitializePotentialDragHandler*>(c),
                       &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    case EventTriggerType::BeginDrag:
        return pointer(dynamic_cast<IBeginDragHandler*>(c), &IBeginDragHandler::OnBeginDrag);
    case EventTriggerType::EndDrag:
        return pointer(dynamic_cast<IEndDragHandler*>(c), &IEndDragHandler::OnEndDrag);
    case EventTriggerType::Submit:
        return base(dynamic_cast<ISubmitHandler*>(c), &ISubmitHandler::OnSubmit);
    case EventTriggerType::Cancel:
        return base(dynamic_cast<ICancelHandler*>(c), &ICancelHandler::OnCancel);
    }
    return false;
}

} // namespace

bool ExecuteEvents::CanHandle(const engine::GameObject* target, EventTriggerType type) {
    if (!target || !target->activeInHierarchy()) return false;
    // Never reaches a handler, because Dispatch is told not to call.
    BaseEventData probe;
    for (const auto& c : target->components()) {
        if (IsLive(c.get()) && Dispatch(c.get(), probe, type, false)) return true;
    }
    return false;
}

bool ExecuteEvents::Execute(engine::GameObject* target, BaseEventData& data, EventTriggerType type) {
    if (!target || !target->activeInHierarchy()) return false;
    // A handler may add or destroy components, or destroy the object: walk by index against the
    // current size, and hold the object by reference.
    engine::Ref<engine::GameObject> hold(target);
    bool handled = false;
    for (std::size_t i = 0; hold && i < hold->components().size(); ++i) {
        engine::Component* c = hold->components()[i].get();
        // Keeps going after a component has taken the event, so several handlers on one object all
        // get it.
        if (IsLive(c) && Dispatch(c, data, type, true)) handled = true;
    }
    return handled;
}

engine::GameObject* ExecuteEvents::GetEventHandler(engine::GameObject* root, EventTriggerType type) {
    // For a label inside a button, a click search passes the label, which has no click handler,
    // and returns the button. Inactive objects are passed over, not treated as the end of the
    // search.
    for (engine::GameObject* node = root; node; node = node->parent()) {
        if (CanHandle(node, type)) return node;
    }
    return nullptr;
}

engine::GameObject* ExecuteEvents::ExecuteHierarchy(engine::GameObject* root, BaseEventData& data,
                                                    EventTriggerType type) {
    // Only the nearest object with a handler gets the event; its own ancestors do not hear of it.
    engine::GameObject* handler = GetEventHandler(root, type);
    if (handler) Execute(handler, data, type);
    return handler;
}

} // namespace ui
