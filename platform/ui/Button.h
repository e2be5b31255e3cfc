#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UIEvent.h"

namespace ui {

class Graphic;

// The tints a selectable gives its target graphic in each state (multiplied into its colour).
struct ColorBlock {
    math::Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    math::Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    math::Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    math::Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    void Visit(engine::FieldVisitor& v);
};

// Something the pointer operates: it tints its target graphic (the graphic on its own object when
// none is set) by state, and refuses input while not interactable, itself or through a canvas
// group above it.
class Selectable : public engine::Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g);
    ColorBlock colors;

    // Interactable here and in every canvas group above (up to one that ignores its parents).
    bool IsInteractable() const;
    State currentState() const;

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    // Catches state changes that come without a pointer event (a canvas group above turning
    // interactable off or on) and retints.
    void LateUpdate() override;

    void Visit(engine::FieldVisitor& visitor) override;

protected:
    Selectable() = default;
    Selectable(const Selectable& other);
    void OnEnable() override;
    void OnDisable() override;
    void ApplyState();

private:
    engine::Ref<Graphic> targetGraphic_;
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    State appliedState_ = State::Normal;
};

// A selectable that invokes onClick when clicked while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;
    Button(const Button& other);

    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& data) override;
};

} // namespace ui
