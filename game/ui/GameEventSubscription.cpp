/*
 * Makes subscribing and unsubscribing idempotent by way of a flag that the caller owns.
 */
#include "game/ui/GameEventSubscription.h"

#include "game/core/Framework.h"
#include "platform/app/EventComponent.h"

namespace Game::UI {

void SetGameEventSubscription(bool on, bool& subscribed, int eventId, const fw::GameEventHandler& handler) {
    fw::EventComponent* events = Framework::EventComponent();
    // Without an event manager the flag stays untouched, so a later call can still do the work.
    if (!events || subscribed == on) return;
    subscribed = on;
    if (on)
        events->Subscribe(eventId, handler);
    else
        events->Unsubscribe(eventId, handler);
}

} // namespace Game::UI
