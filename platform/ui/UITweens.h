#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/tween/Tween.h"

namespace ui {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// Tweens of UI elements through their ordinary setters, so layout and batching see every step as
// any other change. Each targets the component it animates (Tweens::Kill(component) stops it; it
// stops unread when the component is destroyed) and returns a null handle for a null component.
tween::Tween DOAnchorPos(RectTransform* rect, const math::Vector2& to, float duration);
tween::Tween DOSizeDelta(RectTransform* rect, const math::Vector2& to, float duration);
tween::Tween DOFillAmount(Image* image, float to, float duration);
tween::Tween DOColor(Graphic* graphic, const math::Color& to, float duration);
// The graphic's colour alpha, or the group's alpha.
tween::Tween DOFade(Graphic* graphic, float to, float duration);
tween::Tween DOFade(CanvasGroup* group, float to, float duration);

} // namespace ui
