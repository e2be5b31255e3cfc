#pragma once

#include "platform/app/EventHandler.h"

namespace fw {

class GameEventArgs;

// The handler of game events, as the event component and entity channels take it.
using GameEventHandler = EventHandler<GameEventArgs>;

} // namespace fw
