/*
 * Passes a pointer click on as a sound request event and plays nothing itself.
 */
#include "game/ui/widgets/ClickAudioPlayer.h"

#include "game/core/Framework.h"
#include "game/entity/OnUIClickSoundEventArgs.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/FieldVisitor.h"

namespace Game::UI {

void ClickAudioPlayer::OnPointerClick(ui::PointerEventData& /*data*/) {
    // A disabled component or inactive object stays silent; without an event component the request
    // is dropped.
    if (!isActiveAndEnabled()) return;
    if (auto* events = Framework::EventComponent())
        events->Fire(this, GameEvent::OnUIClickSoundEventArgs::Create(soundId));
}

void ClickAudioPlayer::Visit(engine::FieldVisitor& visitor) { visitor.Field("soundId", soundId); }

} // namespace Game::UI
