#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector2.h"

#include <functional>
#include <vector>

namespace ui {
class RectTransform;
}

namespace Game::UI {

// A scroll list that keeps only the items inside the visible window: items scrolled out are
// handed back to a pool and reused for the items scrolled in. Positions are anchored positions
// inside `scrollContentRoot` (its pivot at its top-left corner); `step` is the item size along the
// layout axis plus `space`.
class ScrollListEnhancement final : public engine::Behaviour {
public:
    enum class Layout { TopToDown = 0, LeftToRight = 1 };

    struct Padding {
        float left = 0.0f; // canvas units
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        void Visit(engine::FieldVisitor& visitor);
    };

    // The interface of an item's component on the template's root.
    class IItem {
    public:
        virtual ~IItem() = default;
        virtual ui::RectTransform* RootRectTransform() const = 0;
    };

    using ItemCallback = std::function<void(IItem* item)>;
    using IndexedItemCallback = std::function<void(IItem* item, int index)>;

    math::Vector2 itemSize{100.0f, 100.0f}; // canvas units
    Layout layout = Layout::TopToDown;
    Padding padding;
    float space = 0.0f; // canvas units between items
    engine::Ref<ui::RectTransform> scrollViewRoot;
    engine::Ref<ui::RectTransform> scrollContentRoot;
    engine::Ref<ui::RectTransform> listTemplateRectTransform;

    void BindCallback(ItemCallback onCreated, IndexedItemCallback onShow, IndexedItemCallback onHide);
    // Sets the number of data items (negative counts as 0), sizes the content and shows the items
    // now in view.
    void RefreshItemCount(int count);
    // onItemShow for every shown item, with its position among the shown items (0, 1, …).
    void ForceCallItemShow();
    // The shown item at that position among the shown items (0 = first), or null.
    IItem* GetVisibleItem(int index) const;
    // The shown items in data order.
    const std::vector<IItem*>& AllItems() const { return allItems; }
    int ItemCount() const { return itemCount; }
    int CurrentItemStartIndex() const { return currentItemStartIndex; }
    int PooledCount() const { return static_cast<int>(itemPool.size()); }

    // Re-derives which items are shown from the content's position. Runs every frame.
    void UpdateItems();

    void Awake() override;
    void Update() override;
    void Visit(engine::FieldVisitor& visitor) override;

private:
    float Step() const;
    math::Vector2 ItemPosition(int index) const;
    IItem* TakeItem();
    void GiveBack(IItem* item);
    void Show(IItem* item, int index);
    [[noreturn]] void ThrowUnsupportedLayout() const;

    int itemCount = 0;
    std::vector<IItem*> allItems;
    std::vector<IItem*> itemPool;
    int currentItemStartIndex = 0;
    ItemCallback onItemCreated;
    IndexedItemCallback onItemShow;
    IndexedItemCallback onItemHide;
};

} // namespace Game::UI
