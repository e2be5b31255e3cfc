#include "game/ui/widgets/ClickAudioPlayer.h"

#include "platform/engine/FieldVisitor.h"

namespace Game::UI {

void ClickAudioPlayer::OnPointerClick(ui::PointerEventData& /*data*/) {}

void ClickAudioPlayer::Visit(engine::FieldVisitor& visitor) { visitor.Field("soundId", soundId); }

} // namespace Game::UI
