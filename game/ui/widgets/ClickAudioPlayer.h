#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/ui/EventHandlers.h"

namespace Game::UI {

// Asks for a click sound: a click on its object fires OnUIClickSoundEventArgs with `soundId`, the
// sound set's number of the sound to play (0: the default tap), which the game's sound system plays.
class ClickAudioPlayer final : public engine::Behaviour, public ui::IPointerClickHandler {
public:
    int soundId = 0;

    void OnPointerClick(ui::PointerEventData& data) override;
    void Visit(engine::FieldVisitor& visitor) override;
};

} // namespace Game::UI
