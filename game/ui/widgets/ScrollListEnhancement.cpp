/*
 * Every frame UpdateItems turns the content's scroll offset into a range of data indices, returns
 * the items outside it to the pool and takes or instantiates items for the indices that came in.
 * RefreshItemCount resizes the content and runs the same pass at once. The shown items stay
 * contiguous and in data order: allItems[i] stands for index currentItemStartIndex + i, and the
 * hiding, filling and empty-list steps all rely on this. BindCallback should come before the first
 * refresh, since items created or shown earlier are not reported again by UpdateItems.
 */
#include "game/ui/widgets/ScrollListEnhancement.h"

#include "game/core/GameLogicException.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Game::UI {

void ScrollListEnhancement::Padding::Visit(engine::FieldVisitor& visitor) {
    visitor.Field("left", left);
    visitor.Field("top", top);
    visitor.Field("right", right);
    visitor.Field("bottom", bottom);
}

void ScrollListEnhancement::Awake() {
    // The template is only a source for clones, so it is hidden; TakeItem activates each clone
    // itself.
    if (ui::RectTransform* templ = listTemplateRectTransform.get()) templ->gameObject()->SetActive(false);
}

void ScrollListEnhancement::Update() { UpdateItems(); }

void ScrollListEnhancement::BindCallback(ItemCallback onCreated, IndexedItemCallback onShow,
                                         IndexedItemCallback onHide) {
    onItemCreated = std::move(onCreated);
    onItemShow = std::move(onShow);
    onItemHide = std::move(onHide);
}

// An item that stays in view across a refresh is not passed to onItemShow again; only items
// entering the window are.
void ScrollListEnhancement::RefreshItemCount(int count) {
    itemCount = std::max(0, count);
    ui::RectTransform* content = scrollContentRoot.get();
    ui::RectTransform* view = scrollViewRoot.get();
    if (content && view) {
        // No gap before the first item: an empty list is just its padding.
        const float gaps = space * static_cast<float>(std::max(0, itemCount - 1));
        // Only the scrolling axis grows with the count; the other takes the view's size. Three
        // items 100 high with space 10 and padding 5 at both ends make 5 + 300 + 20 + 5 = 330.
        switch (layout) {
        case Layout::LeftToRight:
            content->SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Horizontal,
                                               padding.left + itemSize.x * static_cast<float>(itemCount) +
                                                   gaps + padding.right);
            content->SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Vertical, view->rect().height);
            break;
        case Layout::TopToDown:
            content->SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Horizontal, view->rect().width);
            content->SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Vertical,
                                               padding.top + itemSize.y * static_cast<float>(itemCount) +
                                                   gaps + padding.bottom);
            break;
        default:
            ThrowUnsupportedLayout();
        }
    }
    UpdateItems();
}

float ScrollListEnhancement::Step() const {
    switch (layout) {
    case Layout::LeftToRight:
        return itemSize.x + space;
    case Layout::TopToDown:
        return itemSize.y + space;
    }
    ThrowUnsupportedLayout();
}

// Anchored y points up, so items further down get more negative values: with step 110 and top
// padding 5, index 3 sits at y = -335.
math::Vector2 ScrollListEnhancement::ItemPosition(int index) const {
    const float along = static_cast<float>(index) * Step();
    if (layout == Layout::LeftToRight) return {padding.left + along, -padding.top};
    return {padding.left, -(padding.top + along)};
}

void ScrollListEnhancement::UpdateItems() {
    // Handled apart because the clamp below needs an upper bound of at least 0. The start index
    // may stay stale here, as the next fill finds no shown items and sets it anew.
    if (itemCount == 0) {
        for (std::size_t i = 0; i < allItems.size(); ++i) {
            IItem* item = allItems[i];
            GiveBack(item);
            if (onItemHide) onItemHide(item, currentItemStartIndex + static_cast<int>(i));
        }
        allItems.clear();
        return;
    }
    const ui::RectTransform* content = scrollContentRoot.get();
    const ui::RectTransform* view = scrollViewRoot.get();
    if (!content || !view) return;

    const float step = Step();
    const math::Vector2 at = content->anchoredPosition();
    float first = 0.0f;
    float last = 0.0f;
    // Scrolling right moves the content to negative x, while scrolling down moves it to positive
    // y, hence the opposite signs. For a vertical list with step 110, no top padding, offset 250
    // and view height 320, first is floor(2.27) = 2 and last is ceil(5.18) = 6. Item 6 starts at
    // 660, below the view's edge at 570, so one item is ready before it scrolls in.
    if (layout == Layout::LeftToRight) {
        first = std::floor((-at.x - padding.left) / step);
        last = std::ceil((view->rect().width - at.x - padding.left) / step);
    } else {
        first = std::floor((at.y - padding.top) / step);
        last = std::ceil((at.y + view->rect().height - padding.top) / step);
    }
    const int s = std::clamp(static_cast<int>(first), 0, itemCount - 1);
    // Not clamped at 0: when the view ends before the first item, e can be negative, and then
    // every item is hidden and none is added.
    const int e = std::min(itemCount - 1, static_cast<int>(last));

    // Items now out of view go back to the pool.
    std::size_t kept = 0;
    // Compacts in place, keeping the order. Moving from 2..6 to 4..8 pools 2 and 3 and keeps 4..6;
    // the indices must still be counted from the old start here.
    for (std::size_t i = 0; i < allItems.size(); ++i) {
        IItem* item = allItems[i];
        const int index = currentItemStartIndex + static_cast<int>(i);
        if (index < s || index > e) {
            if (onItemHide) onItemHide(item, index);
            GiveBack(item);
        } else {
            allItems[kept++] = item;
        }
    }
    allItems.resize(kept);
    // When nothing stayed in view (a jump), the new window starts fresh at s: counting down from
    // the old start would show items past the window's end.
    if (allItems.empty()) currentItemStartIndex = s;

    // Fills the gap in front of the kept items. Counting down lets each insertion at the front
    // keep data order: going from 2..6 to 1..5 adds just index 1.
    for (int index = std::min(currentItemStartIndex - 1, e); index >= s; --index) {
        IItem* item = TakeItem();
        Show(item, index);
        allItems.insert(allItems.begin(), item);
    }
    currentItemStartIndex = s;
    // The list now begins at s, so its size tells the first index missing at the end.
    for (int index = s + static_cast<int>(allItems.size()); index <= e; ++index) {
        IItem* item = TakeItem();
        Show(item, index);
        allItems.push_back(item);
    }
}

void ScrollListEnhancement::Show(IItem* item, int index) {
    if (ui::RectTransform* root = item->RootRectTransform()) root->SetAnchoredPosition(ItemPosition(index));
    if (onItemShow) onItemShow(item, index);
}

// Reuses the item pooled last, or clones the template when the pool is empty. onItemCreated runs
// once per clone, so one-time setup belongs there and per-index content in onItemShow.
ScrollListEnhancement::IItem* ScrollListEnhancement::TakeItem() {
    IItem* item = nullptr;
    if (!itemPool.empty()) {
        item = itemPool.back();
        itemPool.pop_back();
    } else {
        ui::RectTransform* templ = listTemplateRectTransform.get();
        ui::RectTransform* content = scrollContentRoot.get();
        if (!templ || !content)
            throw GameLogicException("scroll list " + gameObject()->name() + " has no template");
        engine::GameObject* object =
            engine::GameObject::Instantiate(*templ->gameObject(), content->transform());
        object->SetActive(true);
        // Takes the first component on the clone's root that implements IItem; children are not
        // searched.
        for (const auto& component : object->components()) {
            if ((item = dynamic_cast<IItem*>(component.get())) != nullptr) break;
        }
        if (!item) {
            // The name is copied first because the message is built after Destroy.
            const std::string name = object->name();
            engine::Object::Destroy(object);
            throw GameLogicException("game object " + name + " have no component: IItem");
        }
        if (onItemCreated) onItemCreated(item);
    }
    // Pooled items were deactivated by GiveBack and must be switched on again.
    if (ui::RectTransform* root = item->RootRectTransform()) root->gameObject()->SetActive(true);
    return item;
}

void ScrollListEnhancement::GiveBack(IItem* item) {
    if (ui::RectTransform* root = item->RootRectTransform()) root->gameObject()->SetActive(false);
    itemPool.push_back(item);
}

void ScrollListEnhancement::ForceCallItemShow() {
    if (!onItemShow) return;
    for (std::size_t i = 0; i < allItems.size(); ++i)
        onItemShow(allItems[i], static_cast<int>(i));
}

ScrollListEnhancement::IItem* ScrollListEnhancement::GetVisibleItem(int index) const {
    if (index < 0 || index >= static_cast<int>(allItems.size())) return nullptr;
    return allItems[static_cast<std::size_t>(index)];
}

void ScrollListEnhancement::ThrowUnsupportedLayout() const {
    throw std::invalid_argument("不支持的layout " + std::to_string(static_cast<int>(layout)));
}

void ScrollListEnhancement::Visit(engine::FieldVisitor& visitor) {
    visitor.Field("itemSize", itemSize);
    visitor.Field("layout", layout);
    visitor.Field("padding", padding);
    visitor.Field("space", space);
    visitor.Field("scrollViewRoot", scrollViewRoot);
    visitor.Field("scrollContentRoot", scrollContentRoot);
    visitor.Field("listTemplateRectTransform", listTemplateRectTransform);
}

} // namespace Game::UI
