/*
 * Makes gallery widgets move and react, each behaviour working on components of its own object and
 * doing nothing when a needed one is missing. ClickCounter and EventEcho hook up callbacks once in
 * Start, and those reach their targets through Refs checked at each call. DragMover and ScrollView
 * turn pointer movement from screen pixels into canvas units before they move anything.
 */
#include "app/gallery/GalleryWidgets.h"

#include "platform/asset/TypeRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace app::gallery {

namespace {
// Screen pixels per canvas unit of the canvas above `c`.
float CanvasScale(const engine::Component& c) {
    // The root canvas supplies the scale, also for a nested canvas. At a scale of 2, a drag of 30
    // pixels moves an object 15 units; with no canvas above, pixels count as units.
    const auto* canvas = c.GetComponentInParent<ui::Canvas>();
    return canvas ? canvas->rootCanvas()->scaleFactor() : 1.0f;
}
} // namespace

void FillSweep::Update() {
    auto* image = GetComponent<ui::Image>();
    // A period of zero or less leaves the image as it is and avoids a division by zero.
    if (!image || period <= 0.0f) return;
    // The division is done in double so the fraction stays fine after a long run. With a period of
    // 3, second 7.5 gives 2.5 and a fill of 0.5.
    const double t = engine::Time::unscaledTimeAsDouble() / static_cast<double>(period);
    image->SetFillAmount(static_cast<float>(t - std::floor(t)));
}

void FillSweep::Visit(engine::FieldVisitor& v) { v.Field("period", period); }

void ClickCounter::Start() {
    auto* button = GetComponent<ui::Button>();
    if (!button) return;
    // The button keeps the listener, so it holds a Ref instead of `this`; a click after this
    // behaviour is gone then does nothing.
    engine::Ref<ClickCounter> self(this);
    button->onClick.AddListener([self] {
        ClickCounter* me = self.get();
        if (!me) return;
        ++me->count;
        // The label is optional: the count and the log line go on without it.
        if (ui::Text* text = me->label.get()) text->SetText(me->prefix + std::to_string(me->count));
        engine::Debug::Log(me->gameObject()->name() + ": clicks " + std::to_string(me->count));
    });
}

void ClickCounter::Visit(engine::FieldVisitor& v) {
    v.Field("label", label);
    v.Field("prefix", prefix);
}

void EventEcho::Start() {
    auto* trigger = GetComponent<ui::EventTrigger>();
    if (!trigger) trigger = gameObject()->AddComponent<ui::EventTrigger>();
    // The callbacks capture the label, not this behaviour, so a label assigned after Start is not
    // picked up.
    engine::Ref<ui::Text> out = label;
    struct Kind {
        ui::EventTriggerType type;
        const char* word;
    };
    static constexpr Kind kinds[] = {{ui::EventTriggerType::PointerEnter, "enter"},
                                     {ui::EventTriggerType::PointerDown, "down"},
                                     {ui::EventTriggerType::PointerUp, "up"},
                                     {ui::EventTriggerType::PointerClick, "click"},
                                     {ui::EventTriggerType::PointerExit, "exit"}};
    for (const Kind& k : kinds) {
        trigger->AddEntry(k.type, [out, word = std::string(k.word)](ui::BaseEventData&) {
            if (ui::Text* text = out.get()) text->SetText(word);
        });
    }
}

void EventEcho::Visit(engine::FieldVisitor& v) { v.Field("label", label); }

void DragMover::OnDrag(ui::PointerEventData& data) {
    auto* rt = GetComponent<ui::RectTransform>();
    if (!rt) return;
    // Adding the movement, instead of jumping to the pointer, keeps the spot where the object was
    // grabbed under it.
    rt->SetAnchoredPosition(rt->anchoredPosition() + data.delta / CanvasScale(*this));
}

void ScrollView::OnDrag(ui::PointerEventData& data) {
    ui::RectTransform* c = content.get();
    auto* view = GetComponent<ui::RectTransform>();
    if (!c || !view) return;
    // Content hangs from the view's top edge: y runs from 0 (top shown) to its overhang.
    const float overhang = std::max(0.0f, c->rect().height - view->rect().height);
    // Content 900 high in a view of 600 has an overhang of 300, so a drag from 280 by 50 units
    // stops at 300. Content shorter than the view has none and stays at the top. The x position is
    // kept.
    const float y = std::clamp(c->anchoredPosition().y + data.delta.y / CanvasScale(*this), 0.0f, overhang);
    c->SetAnchoredPosition({c->anchoredPosition().x, y});
}

void ScrollView::Visit(engine::FieldVisitor& v) { v.Field("content", content); }

// Each string is the name its type is looked up by, so registration has to come before a scene
// that uses these names is loaded.
void RegisterTypes() {
    asset::TypeRegistry::RegisterComponent<FillSweep>("FillSweep");
    asset::TypeRegistry::RegisterComponent<ClickCounter>("ClickCounter");
    asset::TypeRegistry::RegisterComponent<EventEcho>("EventEcho");
    asset::TypeRegistry::RegisterComponent<DragMover>("DragMover");
    asset::TypeRegistry::RegisterComponent<ScrollView>("ScrollView");
}

} // namespace app::gallery
