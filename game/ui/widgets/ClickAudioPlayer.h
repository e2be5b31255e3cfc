#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/ui/EventHandlers.h"

namespace Game::UI {

// Holds the id of the sound a click on its object is meant to play. Which sound is not settled,
// so a click has no effect yet.
class ClickAudioPlayer final : public engine::Behaviour, public ui::IPointerClickHandler {
public:
    int soundId = 0;

    void OnPointerClick(ui::PointerEventData& data) override;
    void Visit(engine::FieldVisitor& visitor) override;
};

} // namespace Game::UI
