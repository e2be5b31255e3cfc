/*
 * Animates UI properties by wrapping a component's getter and setter in lambdas and handing them
 * to the tween engine with an end value and a duration. The lambdas capture a raw pointer, so each
 * tween is also bound to its component with SetTarget; that binding is what ends it when the
 * component goes away.
 */
#include "platform/ui/UITweens.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace ui {

using tween::Tweens;

// The getter and setter read the raw pointer only while the target is alive: the tween engine checks
// the target before every step and drops the tween once it is gone.
tween::Tween DOAnchorPos(RectTransform* rect, const math::Vector2& to, float duration) {
    if (!rect) return {};
    return Tweens::To<math::Vector2>([rect] { return rect->anchoredPosition(); },
                                     [rect](const math::Vector2& v) { rect->SetAnchoredPosition(v); }, to,
                                     duration)
        .SetTarget(rect);
}

// Shares its target with DOAnchorPos, so killing the tweens of a rect stops its move and its
// resize together.
tween::Tween DOSizeDelta(RectTransform* rect, const math::Vector2& to, float duration) {
    if (!rect) return {};
    return Tweens::To<math::Vector2>([rect] { return rect->sizeDelta(); },
                                     [rect](const math::Vector2& v) { rect->SetSizeDelta(v); }, to, duration)
        .SetTarget(rect);
}

tween::Tween DOFillAmount(Image* image, float to, float duration) {
    if (!image) return {};
    return Tweens::To<float>([image] { return image->fillAmount(); },
                             [image](float v) { image->SetFillAmount(v); }, to, duration)
        .SetTarget(image);
}

// Interpolates all four channels, alpha included, so a DOFade running on the same graphic competes
// with it for alpha.
tween::Tween DOColor(Graphic* graphic, const math::Color& to, float duration) {
    if (!graphic) return {};
    return Tweens::To<math::Color>([graphic] { return graphic->color(); },
                                   [graphic](const math::Color& c) { graphic->SetColor(c); }, to, duration)
        .SetTarget(graphic);
}

tween::Tween DOFade(Graphic* graphic, float to, float duration) {
    if (!graphic) return {};
    return Tweens::To<float>([graphic] { return graphic->color().a; },
                             [graphic](float a) {
                                 // Reads the colour afresh at each step and replaces alpha alone,
                                 // so red, green and blue changed elsewhere during the fade
                                 // survive. Halfway through a linear fade from 1 to 0, (1, 0, 0,
                                 // 1) has become (1, 0, 0, 0.5).
                                 math::Color c = graphic->color();
                                 c.a = a;
                                 graphic->SetColor(c);
                             },
                             to, duration)
        .SetTarget(graphic);
}

tween::Tween DOFade(CanvasGroup* group, float to, float duration) {
    if (!group) return {};
    return Tweens::To<float>([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, to,
                             duration)
        .SetTarget(group);
}

} // namespace ui
