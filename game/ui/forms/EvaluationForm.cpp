/*
 * Runs the result screen of a race: it counts up the distance, then the reward coins, then moves
 * the progress icon, and pays the reward on a click. OnOpen takes the race data from its OpenParam
 * and starts the first step; OnUpdate polls the isFinished flag that the current element's tween
 * sets, and starts the next. contentStep holds the step being waited for, with 0 for none. Either
 * button leads to OnClickReward, which makes sure the best distance is stored and hands the coins
 * and the caller's callback to CoinForm.
 */
#include "game/ui/forms/EvaluationForm.h"

#include "game/data/GameDataSystem.h"
#include "game/data/setting/GameSetting.h"
#include "game/data/setting/SettingUtility.h"
#include "game/report/ReportEventSystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/CoinForm.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITweens.h"

#include <cmath>
#include <string>

namespace Game::UI {

namespace {

using GameSystem::GameDataSystem;

// Whole metres: the default rounding mode sends halves to the even neighbour.
int RoundMetres(float metres) { return static_cast<int>(std::nearbyint(metres)); }

void SetText(const engine::Ref<ui::Text>& text, const std::string& value) {
    if (ui::Text* t = text.get()) t->SetText(value);
}

// Changes x alone, so the icon keeps the height and depth the layout gave it.
void SetX(engine::Transform* t, float x) {
    math::Vector3 p = t->position();
    p.x = x;
    t->SetPosition(p);
}

} // namespace

// ---- DistanceShow

void DistanceShow::OnOpen(const fw::UserData& userData) {
    StaticUIElement::OnOpen(userData);
    SetText(distanceShowText, "0m");
    auto* data = GameDataSystem::Get();
    SetText(recordShow, std::to_string(data ? data->GetHighestScore() : 0) + "m");
}

// The count-up captures this and targets it, so it is stopped here instead of writing into a
// closed form's text.
void DistanceShow::OnClose() {
    StaticUIElement::OnClose();
    tween::Tweens::Kill(this);
}

void DistanceShow::ShowDistance(float dis) {
    // Cleared before the tween starts: OnUpdate polls this flag, and a true left from an earlier
    // opening would skip the wait.
    isFinished = false;
    tween::Tweens::Kill(this);
    tween::Tweens::Virtual<float>(
        0.0f, dis, CountUpSeconds,
        [this](float v) { SetText(distanceShowText, std::to_string(RoundMetres(v)) + "m"); })
        .SetTarget(this)
        .OnComplete([this] { isFinished = true; });
}

void DistanceShow::Visit(engine::FieldVisitor& visitor) {
    StaticUIElement::Visit(visitor);
    visitor.Field("distanceShowText", distanceShowText);
    visitor.Field("recordShow", recordShow);
    visitor.Field("isFinished", isFinished);
}

// ---- RewardCoinShow

void RewardCoinShow::OnOpen(const fw::UserData& userData) {
    StaticUIElement::OnOpen(userData);
    SetText(rewardShow, "0");
}

void RewardCoinShow::OnClose() {
    StaticUIElement::OnClose();
    tween::Tweens::Kill(this);
}

// Counts from 0 to the reward over CountUpSeconds; a tweened value of 12.6 shows as 13. The
// completion sets the flag OnUpdate waits for before it starts the progress step.
void RewardCoinShow::showReward(int reward) {
    isFinished = false;
    tween::Tweens::Kill(this);
    // An integer count-up: each step shows the tweened value rounded to a whole coin.
    tween::Tweens::Virtual<float>(0.0f, static_cast<float>(reward), CountUpSeconds,
                                  [this](float v) { SetText(rewardShow, std::to_string(std::lround(v))); })
        .SetTarget(this)
        .OnComplete([this] { isFinished = true; });
}

void RewardCoinShow::Visit(engine::FieldVisitor& visitor) {
    StaticUIElement::Visit(visitor);
    visitor.Field("rewardShow", rewardShow);
    visitor.Field("isFinished", isFinished);
}

// ---- EvaluationProgress

void EvaluationProgress::OnOpen(const fw::UserData& userData) {
    StaticUIElement::OnOpen(userData);
    // The markers' world positions come from the layout, which a form opened for the first time
    // this frame has not had yet.
    ui::Canvas::ForceUpdateCanvases();
    ui::Image* icon = carIcon.get();
    if (icon) tween::Tweens::Kill(icon->transform());
    // showProgress moves the icon from wherever it stands, so each opening has to put it back at
    // the left marker.
    if (ui::RectTransform* left = leftMost.get(); icon && left)
        SetX(icon->transform(), left->transform()->position().x);
    if (ui::Image* bar = progressBar.get()) {
        tween::Tweens::Kill(bar);
        bar->SetFillAmount(0.0f);
    }
}

void EvaluationProgress::OnClose() {
    StaticUIElement::OnClose();
    if (ui::Image* icon = carIcon.get()) tween::Tweens::Kill(icon->transform());
    if (ui::Image* bar = progressBar.get()) tween::Tweens::Kill(bar);
}

// Fills the bar and moves the icon to the same share of the way between the markers: with markers
// at x = 100 and 500, a fill of 0.25 ends at 200. The two tweens run side by side, and the icon's
// alone sets isFinished.
void EvaluationProgress::showProgress(float fillAmount) {
    isFinished = false;
    // A level without a deceleration length gives no number; show no progress rather than move the
    // icon to a position that is not a number.
    if (!std::isfinite(fillAmount)) fillAmount = fillAmount > 0.0f ? 1.0f : 0.0f;
    // Not-a-number compares false with 0, so it became 0 above, as did minus infinity; plus
    // infinity became 1.
    if (ui::Image* bar = progressBar.get()) {
        tween::Tweens::Kill(bar);
        ui::DOFillAmount(bar, fillAmount < 1.0f ? fillAmount : 1.0f, MoveSeconds);
    }
    ui::Image* icon = carIcon.get();
    ui::RectTransform* left = leftMost.get();
    ui::RectTransform* right = rightMost.get();
    if (!icon || !left || !right) {
        // Nothing to move: the step is over at once, so the sequence never waits on a missing icon.
        isFinished = true;
        return;
    }
    engine::Transform* t = icon->transform();
    tween::Tweens::Kill(t);
    const float from = t->position().x;
    const float to = math::Mathf::Lerp(left->transform()->position().x, right->transform()->position().x,
                                       math::Mathf::Clamp01(fillAmount));
    tween::Tweens::Virtual<float>(from, to, MoveSeconds, [t](float x) { SetX(t, x); })
        .SetTarget(t)
        .OnComplete([this] { isFinished = true; });
}

void EvaluationProgress::Visit(engine::FieldVisitor& visitor) {
    StaticUIElement::Visit(visitor);
    visitor.Field("progressBar", progressBar);
    visitor.Field("carIcon", carIcon);
    visitor.Field("distanceShowUpperText", distanceShowUpperText);
    visitor.Field("distanceShowLowerText", distanceShowLowerText);
    visitor.Field("leftMost", leftMost);
    visitor.Field("rightMost", rightMost);
    visitor.Field("isFinished", isFinished);
}

// ---- NextLevel

ui::Button* NextLevel::NextLevelButton() const { return nextLevelButton.get(); }

void NextLevel::OnOpen(const fw::UserData& userData) {
    StaticUIElement::OnOpen(userData);
    // OnClickReward disables the button, so a new opening has to enable it again.
    if (ui::Button* button = nextLevelButton.get()) button->SetInteractable(true);
    auto* data = GameDataSystem::Get();
    const GameSetting* setting = SettingUtility::GameSetting();
    ui::Image* preview = levelPreview.get();
    if (!data || !setting || !preview) return;
    // The level number is used as a zero-based index as it stands, so level 3 shows the fourth
    // preview; past the end of the list the picture stays as it was.
    const int level = data->PlayerCurrentLevel();
    const auto& previews = setting->LevelPrevies();
    if (level < 0 || level >= static_cast<int>(previews.size())) return;
    if (const auto& sprite = previews[static_cast<std::size_t>(level)])
        preview->SetSprite(std::const_pointer_cast<ui::Sprite>(sprite));
}

void NextLevel::Visit(engine::FieldVisitor& visitor) {
    StaticUIElement::Visit(visitor);
    visitor.Field("nextLevelButton", nextLevelButton);
    visitor.Field("levelPreview", levelPreview);
}

// ---- EvaluationForm

EvaluationForm::EvaluationForm(const EvaluationForm& other)
    : FormLogic(other), progressShow(other.progressShow), dishtanceShow(other.dishtanceShow),
      rewardCoinShow(other.rewardCoinShow), nextLevelEntrance(other.nextLevelEntrance),
      rewardButton(other.rewardButton), rewardButtonText(other.rewardButtonText), openParam(other.openParam),
      nextLevelForm(other.nextLevelForm) {}

void EvaluationForm::OnInit(const fw::UserData& userData) {
    FormLogic::OnInit(userData);
    // Attaching the listeners twice would run OnClickReward twice per click.
    if (clickAttached) return;
    clickAttached = true;
    if (ui::Button* button = rewardButton.get()) button->onClick.AddListener([this] { OnClickReward(); });
    if (NextLevel* next = nextLevelEntrance.get())
        if (ui::Button* button = next->NextLevelButton())
            button->onClick.AddListener([this] { OnClickReward(); });
}

void EvaluationForm::OnOpen(const fw::UserData& userData) {
    FormLogic::OnOpen(userData);
    if (ui::Button* button = rewardButton.get()) button->SetInteractable(true);
    rewardCollected = false;
    bestRecorded = false;
    // The pointer form of any_cast gives null for user data of another type or none, instead of
    // throwing; the form then opens with default values and records no best distance.
    const auto* param = std::any_cast<OpenParam>(&userData);
    hasParam = param != nullptr;
    if (param) {
        openParam = *param;
        SetText(rewardButtonText, std::to_string(openParam.rewardCoinsNum));
        auto* data = GameDataSystem::Get();
        const GameSetting* setting = SettingUtility::GameSetting();
        // Read before the stored level is raised below, so the report names the level just raced.
        const int level = data ? data->PlayerCurrentLevel() : 0;
        const bool hasNext =
            openParam.progressPercent >= 1.0f && data && setting && level < setting->LevelsCount();
        // A next level needs full progress and a level below the count: of 10 levels, finishing 9
        // shows the entrance and finishing 10 hides it.
        if (NextLevel* next = nextLevelEntrance.get()) next->gameObject()->SetActive(hasNext);
        // The stored level moves on just when it equals the raced one: with 5 stored, finishing 5
        // stores 6, while replaying 3 leaves 5.
        if (hasNext && level == data->Level()) data->Level(data->Level() + 1);
        if (auto* report = Report::ReportEventSystem::Get())
            report->ReportRaceResult(level, openParam.averageFPS, static_cast<float>(openParam.gameTime),
                                     openParam.progressPercent);
    } else {
        // Drops the previous opening's reward and callback, which a click would otherwise use
        // again.
        openParam = OpenParam{};
    }
    // The content sequence: its first step starts now, the others in OnUpdate once the one before
    // has finished.
    contentStep = 0;
    if (DistanceShow* distance = dishtanceShow.get()) {
        distance->ShowDistance(openParam.progressDistance);
        contentStep = 1;
    }
}

// Advances the sequence by at most one step per call. An element that is not there counts as
// finished, so the steps after it still run.
void EvaluationForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    FormLogic::OnUpdate(elapseSeconds, realElapseSeconds);
    switch (contentStep) {
    case 1:
        if (!dishtanceShow.get() || dishtanceShow->IsFinished()) {
            contentStep = 2;
            if (RewardCoinShow* reward = rewardCoinShow.get()) reward->showReward(openParam.rewardCoinsNum);
        }
        break;
    case 2:
        if (!rewardCoinShow.get() || rewardCoinShow->IsFinished()) {
            contentStep = 3;
            if (EvaluationProgress* progress = progressShow.get())
                progress->showProgress(openParam.progressPercent);
        }
        break;
    case 3:
        if (!progressShow.get() || progressShow->IsFinished()) {
            contentStep = 0;
            RecordBestDistance();
        }
        break;
    default:
        break;
    }
}

// Both the end of the count-ups and the reward click come here; bestRecorded lets the first
// through and stops the second. The unrounded distance is compared with the stored whole number:
// with 120 stored, 120.6 is higher and stores 121, while 120 changes nothing.
void EvaluationForm::RecordBestDistance() {
    if (bestRecorded || !hasParam) return;
    bestRecorded = true;
    auto* data = GameDataSystem::Get();
    if (data && openParam.progressDistance > static_cast<float>(data->GetHighestScore()))
        data->SetHighestScore(RoundMetres(openParam.progressDistance));
}

void EvaluationForm::OnClickReward() {
    auto* coins = UIUtility::IsFormOpened(CoinForm::UniqueId())
                      ? UIUtility::GetForm<CoinForm>(CoinForm::UniqueId())
                      : nullptr;
    // Checked before anything is changed: without an open coin counter the buttons stay usable and
    // the click can be repeated. Once a click is accepted, the flag refuses the other button and a
    // second press.
    if (!coins || rewardCollected) return;
    rewardCollected = true;
    if (ui::Button* button = rewardButton.get()) button->SetInteractable(false);
    if (NextLevel* next = nextLevelEntrance.get())
        if (ui::Button* button = next->NextLevelButton()) button->SetInteractable(false);
    // The race goes on (and may change the player's level) as soon as the coins have landed, which is
    // at once for no coins: the best distance belongs to the level just raced, so it is stored now
    // when the count-ups have not reached it yet.
    RecordBestDistance();
    // Coins start at the reward button even when the next-level button was clicked; without a
    // reward button they start at the form's own position.
    engine::Transform* from = rewardButton.get() ? rewardButton->transform() : transform();
    // The callback is the one of this opening, even if the form is opened again before it runs.
    coins->BurstCoinAndDiamondAnimation(openParam.rewardCoinsNum, 0, from->position(),
                                        [done = openParam.onComplete] {
                                            if (done) done();
                                        });
}

void EvaluationForm::OnClose(bool isShutdown, const fw::UserData& userData) {
    FormLogic::OnClose(isShutdown, userData);
    // Stops OnUpdate from starting further steps.
    contentStep = 0;
}

void EvaluationForm::Visit(engine::FieldVisitor& visitor) {
    FormLogic::Visit(visitor);
    visitor.Field("progressShow", progressShow);
    visitor.Field("dishtanceShow", dishtanceShow);
    visitor.Field("rewardCoinShow", rewardCoinShow);
    visitor.Field("nextLevelEntrance", nextLevelEntrance);
    visitor.Field("rewardButton", rewardButton);
    visitor.Field("rewardButtonText", rewardButtonText);
    visitor.Field("nextLevelForm", nextLevelForm);
}

} // namespace Game::UI
