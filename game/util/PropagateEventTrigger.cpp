/*
 * An entry for the event's kind ends it here whatever the flag says; isStopAllEventPropagate only
 * holds back kinds without an entry.
 */
#include "game/util/PropagateEventTrigger.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Game::Utility {

void PropagateEventTrigger::Handle(ui::EventTriggerType type, ui::BaseEventData& data) {
    if (HasEntry(type)) {
        Execute(type, data);
        return;
    }
    if (isStopAllEventPropagate) return;
    // Starting at the parent keeps the event from coming straight back to this trigger.
    engine::Transform* parent = transform()->parent();
    if (!parent) return;
    ui::ExecuteEvents::ExecuteHierarchy(parent->gameObject(), data, type);
}

void PropagateEventTrigger::Visit(engine::FieldVisitor& visitor) {
    EventTrigger::Visit(visitor);
    visitor.Field("isStopAllEventPropagate", isStopAllEventPropagate);
}

} // namespace Game::Utility
