#pragma once

#include <cstddef>
#include <vector>

namespace engine::detail {

// The enabled objects of one kind (renderers, cameras, lights) in the order they became enabled.
// Each member keeps its index, so leaving costs one shift of the later entries and no search, and
// the order stays stable for draws that tie.
// A member's place in its list; a copy (a cloned component) starts unlisted.
struct ListSlot {
    int index = -1;
    ListSlot() = default;
    ListSlot(const ListSlot&) {}
    ListSlot& operator=(const ListSlot&) { return *this; }
};

template <class T>
class EnabledList {
public:
    const std::vector<T*>& items() const { return items_; }

    void Add(T* item, ListSlot& slot) {
        if (slot.index >= 0) return;
        slot.index = static_cast<int>(items_.size());
        items_.push_back(item);
    }
    // `slotOf` gives a member's ListSlot.
    template <class SlotOf>
    void Remove(ListSlot& slot, SlotOf slotOf) {
        if (slot.index < 0) return;
        items_.erase(items_.begin() + slot.index);
        for (std::size_t i = static_cast<std::size_t>(slot.index); i < items_.size(); ++i)
            slotOf(*items_[i]).index = static_cast<int>(i);
        slot.index = -1;
    }

private:
    std::vector<T*> items_;
};

} // namespace engine::detail
