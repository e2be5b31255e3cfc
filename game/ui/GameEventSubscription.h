#pragma once

#include "platform/app/GameEventHandler.h"

namespace Game::UI {

// Subscribes (`on` true) or unsubscribes `handler` for the game event `eventId` on the framework's
// event manager; `subscribed` keeps a form element from subscribing twice or unsubscribing what it
// never subscribed. Nothing happens without an event manager.
void SetGameEventSubscription(bool on, bool& subscribed, int eventId, const fw::GameEventHandler& handler);

} // namespace Game::UI
