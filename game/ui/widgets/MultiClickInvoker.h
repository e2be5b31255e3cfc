#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UIEvent.h"

namespace Game::UI {

// Fires OnClick after `validClickTimes` clicks that each follow the previous one within
// `validClickInterval` seconds of real time (a hidden double-tap). A click that comes too late
// resets the count and does not start a new one.
class MultiClickInvoker final : public engine::Behaviour, public ui::IPointerClickHandler {
public:
    int validClickTimes = 2;
    float validClickInterval = 1.0f; // seconds, unscaled

    // The listeners called when the count is reached, in the order added.
    ui::UIEvent<>& OnClick() { return onClick; }
    int ClickCount() const { return clickCount; }

    // One click, at the current real time.
    void HandleClick();
    void OnPointerClick(ui::PointerEventData& data) override;
    void Visit(engine::FieldVisitor& visitor) override;

private:
    int clickCount = 0;
    float lastClickTime = 0.0f; // real seconds since start-up (unscaled, and not clamped after a stall)
    ui::UIEvent<> onClick;
};

} // namespace Game::UI
