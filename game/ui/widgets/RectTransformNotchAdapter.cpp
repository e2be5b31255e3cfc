/*
 * Awake stretches the rect over its parent and then pulls in its bottom and top edges, once, from
 * the safe area at that moment.
 */
#include "game/ui/widgets/RectTransformNotchAdapter.h"

#include "game/util/CommonUtility.h"
#include "platform/engine/Screen.h"
#include "platform/ui/RectTransform.h"

namespace Game::UI {

void RectTransformNotchAdapter::Awake() {
    if (!Utility::CommonUtility::ScreenHaveNotch()) return;
    auto* rect = GetComponent<ui::RectTransform>();
    if (!rect) return;
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    const float screenHeight = static_cast<float>(engine::Screen::height());
    if (screenHeight <= 0.0f) return;
    // Rect units per screen pixel: 1920 units on 2400 pixels give 0.8.
    const float k = rect->rect().height / screenHeight;
    const math::Rect safe = engine::Screen::safeArea();
    rect->SetOffsetMin({0.0f, safe.y * k});
    rect->SetOffsetMax({0.0f, -k * (screenHeight - safe.height - safe.y)});
}

} // namespace Game::UI
