/*
 * The colour is read, changed and set back whole, so red, green and blue survive.
 */
#include "game/util/ExtensionUtility.h"

#include "platform/ui/Graphic.h"

namespace Game::Utility {

void ExtensionUtility::SetAlpha(ui::Graphic* graphic, float a) {
    if (!graphic) return;
    math::Color color = graphic->color();
    color.a = a;
    graphic->SetColor(color);
}

} // namespace Game::Utility
