/*
 * Stores callbacks by event kind and runs those that match an incoming event. Execute and
 * ClearEntries share a depth counter and a pending flag, so the list is not emptied while it is
 * being walked.
 */
#include "platform/ui/EventTrigger.h"

namespace ui {

bool EventTrigger::HasEntry(EventTriggerType type) const {
    for (const auto& e : triggers_)
        if (e.eventID == type) return true;
    return false;
}

EventTrigger::Entry& EventTrigger::AddEntry(EventTriggerType type, TriggerEvent::Listener callback) {
    Entry& entry = triggers_.emplace_back();
    entry.eventID = type;
    entry.callback.AddListener(std::move(callback));
    return entry;
}

void EventTrigger::ClearEntries() {
    if (executing_ > 0)
        clearPending_ = true;
    else
        triggers_.clear();
}

void EventTrigger::Execute(EventTriggerType type, BaseEventData& data) {
    // Entries added by a callback are not called for this event; a clear stops the walk.
    const std::size_t count = triggers_.size();
    // Counts depth, because a callback may send this trigger another event; only the outermost
    // call may empty the list.
    ++executing_;
    for (std::size_t i = 0; i < count && !clearPending_; ++i) {
        if (triggers_[i].eventID == type) triggers_[i].callback.Invoke(data);
    }
    if (--executing_ == 0 && clearPending_) {
        clearPending_ = false;
        triggers_.clear();
    }
}

} // namespace ui
