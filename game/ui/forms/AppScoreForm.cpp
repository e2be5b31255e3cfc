/*
 * Drives the five-star rating window, from the check after a race to the jump to the store page.
 * OnInit wires the clicks once, OnOpen clears the rating and starts the pop-in, and a star click
 * goes through SetActiveStarCount, which stores the rating and recolours the row. Submit reads
 * that stored rating, so a submit without a star click counts as 0 and just closes the window.
 */
#include "game/ui/forms/AppScoreForm.h"

#include "game/core/GameLogicException.h"
#include "game/data/GameDataSystem.h"
#include "game/ui/UIUtility.h"
#include "platform/engine/Application.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventData.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cstddef>

namespace Game::UI {

// The listening flag is left out, so a copy starts with it false and attaches its own click
// handlers in OnInit; the handlers of the original capture the original's this.
AppScoreForm::AppScoreForm(const AppScoreForm& other)
    : FormLogic(other), windowRoot(other.windowRoot), starImages(other.starImages),
      submitText(other.submitText), cancelText(other.cancelText), deActiveStarColor(other.deActiveStarColor),
      activeStarColor(other.activeStarColor), currentActiveStarCount(other.currentActiveStarCount) {}

std::string AppScoreForm::StoreLink() { return "market://details?id=" + engine::Application::identifier(); }

bool AppScoreForm::OpenIfDueAfterRace() {
    auto* data = GameSystem::GameDataSystem::Get();
    if (!data || !ShouldOpenAfterRace(data->TotalRoundNum())) return false;
    UIUtility::OpenForm(UniqueId());
    return true;
}

void AppScoreForm::OnInit(const fw::UserData& userData) {
    FormLogic::OnInit(userData);
    // Runs before the flag below is set, so a form with the wrong number of stars throws with no
    // click handler attached.
    if (starImages.size() != StarCount)
        throw GameLogicException("评价窗口的星星数量不正确： " + std::to_string(starImages.size()));
    if (listening) return;
    listening = true;
    for (std::size_t i = 0; i < starImages.size(); ++i) {
        if (ui::Image* star = starImages[i].get()) {
            // Ratings are 1-based: the star at index 0 gives 1, the one at index 4 gives 5.
            const int count = static_cast<int>(i) + 1;
            UIUtility::AddEventListener(star->gameObject(), ui::EventTriggerType::PointerClick,
                                        [this, count](ui::BaseEventData&) { SetActiveStarCount(count); });
        }
    }
    if (ui::Text* cancel = cancelText.get())
        UIUtility::AddEventListener(cancel->gameObject(), ui::EventTriggerType::PointerClick,
                                    [this](ui::BaseEventData&) { Cancel(); });
    if (ui::Text* submit = submitText.get())
        UIUtility::AddEventListener(submit->gameObject(), ui::EventTriggerType::PointerClick,
                                    [this](ui::BaseEventData&) { Submit(); });
}

void AppScoreForm::OnOpen(const fw::UserData& userData) {
    FormLogic::OnOpen(userData);
    SetActiveStarCount(0);
    if (ui::RectTransform* rect = windowRoot.get()) {
        engine::Transform* root = rect->transform();
        // Ends a pop-in still running from an earlier opening, which would otherwise go on writing
        // the scale reset here.
        tween::Tweens::Kill(root);
        root->SetLocalScale(math::Vector3::zero);
        tween::DOScale(root, 1.0f, 0.3f).SetEase(tween::Ease::OutBack);
    }
}

void AppScoreForm::SetActiveStarCount(int count) {
    currentActiveStarCount = count;
    // A rating of 3 colours indices 0 to 2 as active and 3 and 4 as inactive; a rating of 0 turns
    // the whole row inactive.
    for (std::size_t i = 0; i < starImages.size(); ++i)
        if (ui::Image* star = starImages[i].get())
            star->SetColor(static_cast<int>(i) + 1 <= count ? activeStarColor : deActiveStarColor);
}

void AppScoreForm::OpenStoreLink() { engine::Application::OpenURL(StoreLink()); }

void AppScoreForm::Submit() {
    if (currentActiveStarCount > 3) OpenStoreLink();
    UIUtility::CloseForm(UniqueId());
}

void AppScoreForm::Cancel() { UIUtility::CloseForm(UniqueId()); }

void AppScoreForm::Visit(engine::FieldVisitor& visitor) {
    FormLogic::Visit(visitor);
    visitor.Field("windowRoot", windowRoot);
    visitor.Field("starImages", starImages);
    visitor.Field("submitText", submitText);
    visitor.Field("cancelText", cancelText);
    visitor.Field("deActiveStarColor", deActiveStarColor);
    visitor.Field("activeStarColor", activeStarColor);
    visitor.Field("currentActiveStarCount", currentActiveStarCount);
}

} // namespace Game::UI
