/*
 * Wires the gallery's widgets to buttons and labels at run time. Each Start looks up a component
 * on its own object, returns without hooking up anything when it is missing, and otherwise adds
 * callbacks that run on later clicks or list events. Those callbacks hold engine::Ref handles and
 * test them at each call, because the object may be gone by then. The Visit methods expose the
 * configurable fields by name, while run-time state such as counters and the row index stays out
 * of them.
 */
#include "app/gallery/GameWidgetsDemo.h"

#include "game/ui/UITypes.h"
#include "game/ui/UIUtility.h"
#include "game/ui/widgets/MoveInAndOutPanel.h"
#include "game/ui/widgets/MultiClickInvoker.h"
#include "game/ui/widgets/UIGrayHandler.h"
#include "platform/asset/TypeRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace app::gallery {

void PanelToggle::Start() {
    auto* button = GetComponent<ui::Button>();
    if (!button) return;
    engine::Ref<PanelToggle> self(this);
    button->onClick.AddListener([self] {
        PanelToggle* me = self.get();
        if (!me || !me->panel) return;
        // Taken by value for the completion callback, which can then still log if this toggle is
        // destroyed during the slide.
        const std::string name = me->gameObject()->name();
        auto done = [name] { engine::Debug::Log(name + ": panel moved"); };
        if (me->moveIn)
            me->panel->MoveIn(done);
        else
            me->panel->MoveOut(done);
    });
}

void PanelToggle::Visit(engine::FieldVisitor& v) {
    v.Field("panel", panel);
    v.Field("moveIn", moveIn);
}

ui::RectTransform* ListRow::RootRectTransform() const { return GetComponent<ui::RectTransform>(); }

// The index is left out: a copied row starts at -1 and gets its number from the second callback in
// ScrollListDemo::Start.
void ListRow::Visit(engine::FieldVisitor& v) { v.Field("label", label); }

void ScrollListDemo::Start() {
    auto* list = GetComponent<Game::UI::ScrollListEnhancement>();
    if (!list) return;
    // The callbacks capture this copy and not the component, so changing picked after Start does
    // not reach them.
    engine::Ref<ui::Text> out = picked;
    list->BindCallback(
        [out](Game::UI::ScrollListEnhancement::IItem* item) {
            // Unchecked cast: the list's items must be ListRow objects.
            auto* row = static_cast<ListRow*>(item);
            // The listener holds the row and not its number, since rows are renumbered as they are
            // reused: one that goes from index 3 to 12 then reports "Picked row 13".
            engine::Ref<ListRow> rowRef(row);
            // Taps are the row's own; drags go on to the scroll view above.
            Game::UI::UIUtility::AddPropagateEventListener(
                row->gameObject(), ui::EventTriggerType::PointerClick,
                [out, rowRef](ui::BaseEventData& data) {
                    const ListRow* r = rowRef.get();
                    if (!r) return;
                    // The row also receives the release that ends a drag of the list (it is both the
                    // pressed and the dragged object): a finger that travelled was scrolling.
                    if (const auto* pointer = dynamic_cast<const ui::PointerEventData*>(&data);
                        pointer && (pointer->position - pointer->pressPosition).magnitude() > 20.0f)
                        return;
                    // Reached when the pointer travelled 20 units or less, or when the event
                    // carries no pointer data to measure.
                    const std::string text = "Picked row " + std::to_string(r->index + 1);
                    if (ui::Text* t = out.get()) t->SetText(text);
                    engine::Debug::Log("GameList: " + text);
                });
        },
        [](Game::UI::ScrollListEnhancement::IItem* item, int index) {
            auto* row = static_cast<ListRow*>(item);
            // Stored before the label test, so a row without a label still reports the right
            // number when tapped.
            row->index = index;
            if (ui::Text* t = row->label.get()) t->SetText("Row " + std::to_string(index + 1));
        },
        nullptr);
    // Follows BindCallback so that both callbacks are in place when the list makes and fills its
    // rows.
    list->RefreshItemCount(count);
}

void ScrollListDemo::Visit(engine::FieldVisitor& v) {
    v.Field("count", count);
    v.Field("picked", picked);
}

void MultiClickCounter::Start() {
    auto* invoker = GetComponent<Game::UI::MultiClickInvoker>();
    if (!invoker) return;
    engine::Ref<MultiClickCounter> self(this);
    invoker->OnClick().AddListener([self] {
        MultiClickCounter* me = self.get();
        if (!me) return;
        // Counts completed multi-clicks, not single taps, and goes up even when there is no label
        // to show it.
        ++me->fired;
        const std::string text = "Double taps: " + std::to_string(me->fired);
        if (ui::Text* t = me->label.get()) t->SetText(text);
        engine::Debug::Log("DoubleTap: " + std::to_string(me->fired));
    });
}

void MultiClickCounter::Visit(engine::FieldVisitor& v) { v.Field("label", label); }

void GrayToggle::Start() {
    auto* button = GetComponent<ui::Button>();
    if (!button) return;
    engine::Ref<GrayToggle> self(this);
    button->onClick.AddListener([self] {
        GrayToggle* me = self.get();
        if (!me || !me->handler) return;
        // Starts false, so the first click grays and the second restores. Without a handler the
        // return above leaves the flag as it was.
        me->gray = !me->gray;
        me->handler->SetGray(me->gray);
        engine::Debug::Log(std::string("Gray: ") + (me->gray ? "on" : "off"));
    });
}

void GrayToggle::Visit(engine::FieldVisitor& v) { v.Field("handler", handler); }

void RegisterGameWidgetTypes() {
    Game::UI::RegisterUITypes();
    asset::TypeRegistry::RegisterComponent<PanelToggle>("PanelToggle");
    asset::TypeRegistry::RegisterComponent<ListRow>("ListRow");
    asset::TypeRegistry::RegisterComponent<ScrollListDemo>("ScrollListDemo");
    asset::TypeRegistry::RegisterComponent<MultiClickCounter>("MultiClickCounter");
    asset::TypeRegistry::RegisterComponent<GrayToggle>("GrayToggle");
}

} // namespace app::gallery
