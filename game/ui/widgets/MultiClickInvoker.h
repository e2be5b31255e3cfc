#pragma once

#include "platform/engine/Behaviour.h"

#include <functional>
#include <vector>

namespace Game::UI {

// Fires OnClick after `validClickTimes` clicks that each follow the previous one within
// `validClickInterval` seconds of real time (a hidden double-tap). A click that comes too late
// resets the count and does not start a new one.
class MultiClickInvoker final : public engine::Behaviour {
public:
    int validClickTimes = 2;
    float validClickInterval = 1.0f; // seconds, unscaled

    // The listeners called when the count is reached, in the order added.
    std::vector<std::function<void()>>& OnClick() { return onClick; }
    int ClickCount() const { return clickCount; }

    // One click, at the current unscaled time.
    void HandleClick();
    void Visit(engine::FieldVisitor& visitor) override;

private:
    int clickCount = 0;
    float lastClickTime = 0.0f; // real seconds since start-up (unscaled, and not clamped after a stall)
    std::vector<std::function<void()>> onClick;
};

} // namespace Game::UI
