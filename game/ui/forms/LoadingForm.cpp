/*
 * Turns a load percentage into text, either at once or through a tween that counts up or down to
 * it. Both ways end in Show, which stores the number it displays, so a count cut short leaves the
 * right starting value for the next one.
 */
#include "game/ui/forms/LoadingForm.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Game::UI {

std::string LoadingForm::FormatProgress(int percent) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d%%", percent);
    return buffer;
}

void LoadingForm::OnOpen(const fw::UserData& userData) {
    FormLogic::OnOpen(userData);
    UpdateProgress(0, 0.0f);
}

void LoadingForm::OnClose(bool isShutdown, const fw::UserData& userData) {
    FormLogic::OnClose(isShutdown, userData);
    if (ui::Text* text = progressText.get()) tween::Tweens::Kill(text);
}

void LoadingForm::Show(int percent) {
    currentProgress = percent;
    if (ui::Text* text = progressText.get()) text->SetText(FormatProgress(percent));
}

void LoadingForm::UpdateProgress(int p, float duration) {
    const int target = std::clamp(p, 0, 100);
    ui::Text* text = progressText.get();
    // The running count is found by its target, the text; left alive, it would keep writing its
    // own numbers between those of the new one.
    if (text) tween::Tweens::Kill(text);
    // Without a text there is nothing to animate, so the target is stored at once.
    if (duration <= 0.0f || !text) {
        Show(target);
        return;
    }
    // The nearest integer, a half going to the even neighbour (the default rounding mode).
    tween::Tweens::Virtual<float>(static_cast<float>(currentProgress), static_cast<float>(target), duration,
                                  [this](float value) { Show(static_cast<int>(std::lrint(value))); })
        .SetTarget(text);
}

void LoadingForm::Visit(engine::FieldVisitor& visitor) {
    FormLogic::Visit(visitor);
    visitor.Field("progressText", progressText);
    visitor.Field("currentProgress", currentProgress);
}

} // namespace Game::UI
