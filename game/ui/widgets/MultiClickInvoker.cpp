/*
 * Each click is compared in real time with the one before it, which decides whether the run goes
 * on, completes or is dropped.
 */
#include "game/ui/widgets/MultiClickInvoker.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Time.h"

namespace Game::UI {

void MultiClickInvoker::HandleClick() {
    const float now = engine::Time::realtimeSinceStartup();
    if (clickCount == 0) {
        clickCount = 1;
    } else if (now - lastClickTime <= validClickInterval) {
        if (++clickCount == validClickTimes) {
            // Cleared before the listeners run, so a click handled from inside one begins a new
            // run.
            clickCount = 0;
            onClick.Invoke();
        }
    } else {
        clickCount = 0;
    }
    lastClickTime = now;
}

void MultiClickInvoker::OnPointerClick(ui::PointerEventData& /*data*/) { HandleClick(); }

void MultiClickInvoker::Visit(engine::FieldVisitor& visitor) {
    visitor.Field("validClickTimes", validClickTimes);
    visitor.Field("validClickInterval", validClickInterval);
}

} // namespace Game::UI
