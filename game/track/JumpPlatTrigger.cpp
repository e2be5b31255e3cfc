/*
 * Turns a car entering the platform into an event that carries the platform's own pitch limits and
 * time, so the trigger needs no knowledge of the car's components or of water.
 */
#include "game/track/JumpPlatTrigger.h"

#include "game/core/Framework.h"
#include "game/entity/OnPlayerEnterJumpingArea.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/FieldVisitor.h"

namespace Game::Level {

void JumpPlatTrigger::Visit(engine::FieldVisitor& v) {
    v.Field("angleLimit", angleLimit);
    v.Field("constTime", constTime);
}

void JumpPlatTrigger::OnCarEnter(physics::Collider*) {
    if (auto* events = Framework::EventComponent()) {
        events->Fire(this,
                     GameEvent::OnPlayerEnterJumpingArea::Create(angleLimit.min, angleLimit.max, constTime));
    }
}

} // namespace Game::Level
