/*
 * Keeps the list sorted by inserting each new parameter in place; lookups and iteration stop at
 * size_, so spare entries stay unseen.
 */
#include "platform/sdk/EventParameters.h"

#include <stdexcept>
#include <utility>

namespace sdk {

void EventParameters::Reserve(std::size_t characters) {
    // Walks entries_ rather than *this, so spare entries get room too.
    for (Entry& entry : entries_) {
        entry.key.reserve(characters);
        entry.value.reserve(characters);
    }
}

bool EventParameters::contains(std::string_view key) const {
    for (const Entry& entry : *this)
        if (entry.key == key) return true;
    return false;
}

void EventParameters::emplace(std::string_view key, std::string_view value) {
    if (contains(key))
        throw std::invalid_argument("analytics event: the parameter " + std::string(key) +
                                    " is already added");
    // Into the first free entry, then moved down to its place by swaps (which keep capacities).
    if (size_ == entries_.size()) entries_.emplace_back();
    std::size_t at = size_++;
    entries_[at].key.assign(key);
    entries_[at].value.assign(value);
    // With a, c, d stored, a new b swaps past d and c, then stops at a.
    for (; at > 0 && entries_[at - 1].key > entries_[at].key; --at)
        std::swap(entries_[at - 1], entries_[at]);
}

} // namespace sdk
