/*
 * Turns the game's touch-down and touch-up events into a flag that other components of the car can
 * poll. The subscriptions last from attach to detach, and between events the flag simply keeps its
 * value.
 */
#include "game/car/components/CarPlayerInput.h"

#include "game/core/Framework.h"
#include "game/core/UniqueIdGenerator.h"
#include "game/entity/OnPlayerTouchDownEventArgs.h"
#include "game/entity/OnPlayerTouchUpEventArgs.h"
#include "platform/app/EventComponent.h"

namespace Game::Car {

using GameEvent::OnPlayerTouchDownEventArgs;
using GameEvent::OnPlayerTouchUpEventArgs;

int CarPlayerInput::UniqueId() { return UniqueIdGenerator::Of<CarPlayerInput>(); }

void CarPlayerInput::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    // A touch that began before the attach is not picked up; the flag stays false until the next
    // touch-down event.
    isTouching = false;
    if (auto* events = Framework::EventComponent()) {
        events->Subscribe(OnPlayerTouchDownEventArgs::UniqueId(),
                          fw::GameEventHandler::Bind<&CarPlayerInput::OnTouchDown>(this));
        events->Subscribe(OnPlayerTouchUpEventArgs::UniqueId(),
                          fw::GameEventHandler::Bind<&CarPlayerInput::OnTouchUp>(this));
    }
}

void CarPlayerInput::OnComponentDetach() {
    SpecificEntityComponentBase::OnComponentDetach();
    if (auto* events = Framework::EventComponent()) {
        // The handlers are bound to this object, so they must not stay subscribed after it
        // detaches. Each removal names the same event ID, method and object as its subscription.
        events->Unsubscribe(OnPlayerTouchDownEventArgs::UniqueId(),
                            fw::GameEventHandler::Bind<&CarPlayerInput::OnTouchDown>(this));
        events->Unsubscribe(OnPlayerTouchUpEventArgs::UniqueId(),
                            fw::GameEventHandler::Bind<&CarPlayerInput::OnTouchUp>(this));
    }
}

void CarPlayerInput::OnTouchDown(const void*, fw::GameEventArgs&) { isTouching = true; }
void CarPlayerInput::OnTouchUp(const void*, fw::GameEventArgs&) { isTouching = false; }

} // namespace Game::Car
