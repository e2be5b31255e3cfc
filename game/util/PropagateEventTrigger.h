#pragma once

#include "platform/ui/EventTrigger.h"

namespace Game::Utility {

// An event trigger that handles the kinds it has entries for and passes every other kind up the
// hierarchy, to the first handler of that kind from its parent upwards (so a button inside a
// scroll view can take clicks and still let drags scroll the view). With isStopAllEventPropagate
// nothing is passed on.
class PropagateEventTrigger final : public ui::EventTrigger {
public:
    PropagateEventTrigger() = default;
    PropagateEventTrigger(const PropagateEventTrigger&) = default;

    bool isStopAllEventPropagate = false;

    void OnPointerEnter(ui::PointerEventData& data) override {
        Handle(ui::EventTriggerType::PointerEnter, data);
    }
    void OnPointerExit(ui::PointerEventData& data) override {
        Handle(ui::EventTriggerType::PointerExit, data);
    }
    void OnPointerDown(ui::PointerEventData& data) override {
        Handle(ui::EventTriggerType::PointerDown, data);
    }
    void OnPointerUp(ui::PointerEventData& data) override { Handle(ui::EventTriggerType::PointerUp, data); }
    void OnPointerClick(ui::PointerEventData& data) override {
        Handle(ui::EventTriggerType::PointerClick, data);
    }
    void OnInitializePotentialDrag(ui::PointerEventData& data) override {
        Handle(ui::EventTriggerType::InitializePotentialDrag, data);
    }
    void OnBeginDrag(ui::PointerEventData& data) override { Handle(ui::EventTriggerType::BeginDrag, data); }
    void OnDrag(ui::PointerEventData& data) override { Handle(ui::EventTriggerType::Drag, data); }
    void OnEndDrag(ui::PointerEventData& data) override { Handle(ui::EventTriggerType::EndDrag, data); }
    void OnDrop(ui::PointerEventData& data) override { Handle(ui::EventTriggerType::Drop, data); }
    void OnScroll(ui::PointerEventData& data) override { Handle(ui::EventTriggerType::Scroll, data); }
    void OnUpdateSelected(ui::BaseEventData& data) override {
        Handle(ui::EventTriggerType::UpdateSelected, data);
    }
    void OnSelect(ui::BaseEventData& data) override { Handle(ui::EventTriggerType::Select, data); }
    void OnDeselect(ui::BaseEventData& data) override { Handle(ui::EventTriggerType::Deselect, data); }
    void OnMove(ui::BaseEventData& data) override { Handle(ui::EventTriggerType::Move, data); }
    void OnSubmit(ui::BaseEventData& data) override { Handle(ui::EventTriggerType::Submit, data); }
    void OnCancel(ui::BaseEventData& data) override { Handle(ui::EventTriggerType::Cancel, data); }

    void Visit(engine::FieldVisitor& visitor) override;

private:
    void Handle(ui::EventTriggerType type, ui::BaseEventData& data);
};

} // namespace Game::Utility
