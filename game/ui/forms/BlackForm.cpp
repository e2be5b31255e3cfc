/*
 * Fades a full-screen black image in and out and switches an input blocker, two controls that do
 * not affect each other. Show and hide share one colour tween per image, so the latest call
 * decides where the colour ends up.
 */
#include "game/ui/forms/BlackForm.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/math/Color.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

namespace Game::UI {

namespace {

// The mask's colour fades in real time: the awaitable fades wait real time too, and a fade must
// not stall when the game is slowed down or paused.
tween::Tween FadeColor(ui::Image* image, const math::Color& to, float duration) {
    // Ends the fade before it, so two tweens do not write one image's colour in turn; the new fade
    // starts from the colour reached so far.
    tween::Tweens::Kill(image);
    return tween::Tweens::To<math::Color>([image] { return image->color(); },
                                          [image](const math::Color& c) { image->SetColor(c); }, to, duration)
        .SetTarget(image)
        .SetUpdate(true);
}

} // namespace

void BlackForm::OnOpen(const fw::UserData& userData) {
    FormLogic::OnOpen(userData);
    // The mask is hidden by disabling the image; its colour stays, and a later timed show fades
    // from that colour.
    if (ui::Image* image = blackImage.get()) image->SetEnabled(false);
    if (engine::GameObject* block = blockObject.get()) block->SetActive(false);
}

void BlackForm::ShowBlackMask(float duration) {
    ui::Image* image = blackImage.get();
    if (!image) return;
    image->SetEnabled(true);
    if (duration <= 0.0f) {
        // A fade left running would overwrite the opaque black set next.
        tween::Tweens::Kill(image);
        image->SetColor(math::Color(0.0f, 0.0f, 0.0f, 1.0f));
        return;
    }
    FadeColor(image, math::Color(0.0f, 0.0f, 0.0f, 1.0f), duration);
}

void BlackForm::HideBlackMask(float duration) {
    ui::Image* image = blackImage.get();
    if (!image) return;
    if (duration <= 0.0f) {
        tween::Tweens::Kill(image);
        image->SetEnabled(false);
        return;
    }
    // The image stays enabled until the fade ends, as disabling it now would cut the fade off from
    // view.
    FadeColor(image, math::Color(0.0f, 0.0f, 0.0f, 0.0f), duration).OnComplete([image] {
        image->SetEnabled(false);
    });
}

void BlackForm::EnableBlock(bool isEnable) {
    if (engine::GameObject* block = blockObject.get()) block->SetActive(isEnable);
}

void BlackForm::Visit(engine::FieldVisitor& visitor) {
    FormLogic::Visit(visitor);
    visitor.Field("blackImage", blackImage);
    visitor.Field("blockObject", blockObject);
}

} // namespace Game::UI
