#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UIEvent.h"

#include <deque>

namespace ui {

// Receives every kind of event and calls the callbacks registered for that kind. An object with
// a trigger handles all kinds itself (events it has no entry for stop here too); a subclass that
// wants to pass some kinds on to its parents overrides the On... operations.
class EventTrigger : public engine::Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IMoveHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
public:
    using TriggerEvent = UIEvent<BaseEventData&>;
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        TriggerEvent callback;
    };

    EventTrigger() = default;
    // A copy (Instantiate) starts without entries: they are callbacks added at run time, bound to
    // the original's objects, as a button's onClick listeners are.
    EventTrigger(const EventTrigger& other) : engine::Behaviour(other) {}

    // The entries in the order added; several may share a kind, and each one is called.
    const std::deque<Entry>& triggers() const { return triggers_; }
    // Appends an entry of that kind holding `callback`; returns it (to add more callbacks). Safe
    // from inside a callback: the new entry is called from the next event on.
    Entry& AddEntry(EventTriggerType type, TriggerEvent::Listener callback);
    // Removes every entry. From inside a callback the removal waits until the event is handled.
    void ClearEntries();
    // True when an entry is registered for that kind.
    bool HasEntry(EventTriggerType type) const;

    void OnPointerEnter(PointerEventData& data) override { Execute(EventTriggerType::PointerEnter, data); }
    void OnPointerExit(PointerEventData& data) override { Execute(EventTriggerType::PointerExit, data); }
    void OnPointerDown(PointerEventData& data) override { Execute(EventTriggerType::PointerDown, data); }
    void OnPointerUp(PointerEventData& data) override { Execute(EventTriggerType::PointerUp, data); }
    void OnPointerClick(PointerEventData& data) override { Execute(EventTriggerType::PointerClick, data); }
    void OnInitializePotentialDrag(PointerEventData& data) override {
        Execute(EventTriggerType::InitializePotentialDrag, data);
    }
    void OnBeginDrag(PointerEventData& data) override { Execute(EventTriggerType::BeginDrag, data); }
    void OnDrag(PointerEventData& data) override { Execute(EventTriggerType::Drag, data); }
    void OnEndDrag(PointerEventData& data) override { Execute(EventTriggerType::EndDrag, data); }
    void OnDrop(PointerEventData& data) override { Execute(EventTriggerType::Drop, data); }
    void OnScroll(PointerEventData& data) override { Execute(EventTriggerType::Scroll, data); }
    void OnUpdateSelected(BaseEventData& data) override { Execute(EventTriggerType::UpdateSelected, data); }
    void OnSelect(BaseEventData& data) override { Execute(EventTriggerType::Select, data); }
    void OnDeselect(BaseEventData& data) override { Execute(EventTriggerType::Deselect, data); }
    void OnMove(BaseEventData& data) override { Execute(EventTriggerType::Move, data); }
    void OnSubmit(BaseEventData& data) override { Execute(EventTriggerType::Submit, data); }
    void OnCancel(BaseEventData& data) override { Execute(EventTriggerType::Cancel, data); }

protected:
    // Calls the callbacks of every entry of that kind, in order.
    void Execute(EventTriggerType type, BaseEventData& data);

private:
    std::deque<Entry> triggers_; // a deque: appending keeps the entry being called in place
    int executing_ = 0;
    bool clearPending_ = false;
};

} // namespace ui
