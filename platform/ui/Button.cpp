/*
 * Pointer events set two flags, and currentState derives one state from them, the interactable
 * setting and the canvas groups above. ApplyState turns that state into a tint on the target
 * graphic and remembers it, so LateUpdate repaints only when the derived state has moved on. A
 * click passes the same interactable check before it reaches onClick.
 */
#include "platform/ui/Button.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace ui {

void ColorBlock::Visit(engine::FieldVisitor& v) {
    v.Field("normalColor", normalColor);
    v.Field("highlightedColor", highlightedColor);
    v.Field("pressedColor", pressedColor);
    v.Field("disabledColor", disabledColor);
    v.Field("colorMultiplier", colorMultiplier);
}

Selectable::Selectable(const Selectable& other)
    : engine::Behaviour(other), colors(other.colors), targetGraphic_(other.targetGraphic_),
      interactable_(other.interactable_) {}

Graphic* Selectable::targetGraphic() const {
    // Looked up at each call: with no target set, a graphic on this object serves, and the result
    // may still be null.
    if (Graphic* g = targetGraphic_.get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* g) {
    targetGraphic_ = g;
    ApplyState();
}

void Selectable::SetInteractable(bool v) {
    interactable_ = v;
    // Forgets a held press, so switching back on does not show Pressed without a new pointer down.
    if (!v) pointerDown_ = false;
    ApplyState();
}

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    for (engine::GameObject* node = gameObject(); node; node = node->parent()) {
        if (auto* group = node->GetComponent<CanvasGroup>()) {
            // Tested before the break, so a group that ignores its parents still counts itself.
            if (!group->interactable) return false;
            if (group->ignoreParentGroups) break;
        }
    }
    return true;
}

Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    // Dragging off while held gives Normal, and dragging back gives Pressed again, because
    // pointerDown_ lasts until the pointer goes up.
    if (pointerDown_ && pointerInside_) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::LateUpdate() {
    if (currentState() != appliedState_) ApplyState();
}

void Selectable::ApplyState() {
    // Stored before the null check, so a missing graphic does not make LateUpdate call this every
    // frame.
    appliedState_ = currentState();
    Graphic* g = targetGraphic();
    if (!g) return;
    math::Color tint = colors.normalColor;
    switch (appliedState_) {
    case State::Normal:
        tint = colors.normalColor;
        break;
    case State::Highlighted:
        tint = colors.highlightedColor;
        break;
    case State::Pressed:
        tint = colors.pressedColor;
        break;
    case State::Disabled:
        tint = colors.disabledColor;
        break;
    }
    g->SetTint(tint * colors.colorMultiplier);
}

void Selectable::OnEnable() { ApplyState(); }

void Selectable::OnDisable() {
    pointerInside_ = pointerDown_ = false;
    if (Graphic* g = targetGraphic()) g->SetTint(math::Color::white);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyState();
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyState();
}
void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pointerDown_ = true;
    ApplyState();
}
void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    ApplyState();
}

void Selectable::Visit(engine::FieldVisitor& v) {
    v.Field("interactable", interactable_);
    v.Field("targetGraphic", targetGraphic_);
    v.Field("colors", colors);
}

// onClick is not carried over; the copy starts with a default one.
Button::Button(const Button& other) : Selectable(other) {}

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

} // namespace ui
