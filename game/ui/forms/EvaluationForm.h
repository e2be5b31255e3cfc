#pragma once

#include "game/ui/FormLogic.h"
#include "game/ui/StaticUIElement.h"
#include "game/ui/UiDepth.h"
#include "platform/engine/Ref.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
} // namespace engine
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace ui

namespace Game::UI {

// The distance count-up and the player's best distance on this level.
class DistanceShow final : public StaticUIElement {
public:
    // Seconds of game time the count-up takes.
    static constexpr float CountUpSeconds = 0.5f;

    engine::Ref<ui::Text> distanceShowText;
    engine::Ref<ui::Text> recordShow;
    bool isFinished = false;
    bool IsFinished() const { return isFinished; }

    // Counts "0m" up to `dis` metres, shown in whole metres (halves to even); IsFinished once done.
    void ShowDistance(float dis);

    void OnOpen(const fw::UserData& userData) override;
    void OnClose() override;
    void Visit(engine::FieldVisitor& visitor) override;
};

// The reward count-up.
class RewardCoinShow final : public StaticUIElement {
public:
    static constexpr float CountUpSeconds = 0.5f;

    engine::Ref<ui::Text> rewardShow;
    bool isFinished = false;
    bool IsFinished() const { return isFinished; }

    void showReward(int reward);

    void OnOpen(const fw::UserData& userData) override;
    void OnClose() override;
    void Visit(engine::FieldVisitor& visitor) override;
};

// The progress bar through the deceleration area, with a car icon sliding from leftMost to rightMost.
class EvaluationProgress final : public StaticUIElement {
public:
    static constexpr float MoveSeconds = 0.5f;

    engine::Ref<ui::Image> progressBar;
    engine::Ref<ui::Image> carIcon;
    // Kept with the template; no operation reads them.
    std::vector<engine::Ref<ui::Text>> distanceShowUpperText;
    std::vector<engine::Ref<ui::Text>> distanceShowLowerText;
    engine::Ref<ui::RectTransform> leftMost;
    engine::Ref<ui::RectTransform> rightMost;
    bool isFinished = false;
    bool IsFinished() const { return isFinished; }

    // Fills the bar to min(fillAmount, 1) and slides the icon to the matching point (clamped to the
    // two ends); a fraction that is not a number counts as 0.
    void showProgress(float fillAmount);

    void OnOpen(const fw::UserData& userData) override;
    void OnClose() override;
    void Visit(engine::FieldVisitor& visitor) override;
};

// The entrance to the next level: its button and a preview picture of it.
class NextLevel final : public StaticUIElement {
public:
    engine::Ref<ui::Button> nextLevelButton;
    engine::Ref<ui::Image> levelPreview;
    ui::Button* NextLevelButton() const;

    void OnOpen(const fw::UserData& userData) override;
    void Visit(engine::FieldVisitor& visitor) override;
};

// The result screen of a race: counts up the distance, the reward and the progress one after the
// other, records a new best distance, unlocks the next level when the deceleration area was fully
// covered, and flies the reward into the coin counter when the player taps the reward (or the
// next-level) button; only then does it call OpenParam::onComplete.
class EvaluationForm final : public FormLogic<EvaluationForm> {
public:
    static constexpr int FormDepth = UiDepth::Common;

    // What the race evaluation passes as the open's user data (a value of this type).
    struct OpenParam {
        // Coins earned by this race.
        int rewardCoinsNum = 0;
        // Fraction of the deceleration area covered; 1 or more: fully covered.
        float progressPercent = 0;
        // Metres driven past the end of the acceleration stretch.
        float progressDistance = 0;
        // Frames per second over the race.
        int averageFPS = 0;
        // Seconds the race lasted.
        int gameTime = 0;
        // Called once, after the reward coins have landed in the counter.
        std::function<void()> onComplete;
    };

    engine::Ref<EvaluationProgress> progressShow;
    engine::Ref<DistanceShow> dishtanceShow;
    engine::Ref<RewardCoinShow> rewardCoinShow;
    engine::Ref<NextLevel> nextLevelEntrance;
    engine::Ref<ui::Button> rewardButton;
    engine::Ref<ui::Text> rewardButtonText;
    OpenParam openParam;
    // Kept with the template; no operation reads it.
    engine::Ref<engine::GameObject> nextLevelForm;

    EvaluationForm() = default;
    EvaluationForm(const EvaluationForm& other);

    // The click of either button: flies the reward into the open CoinForm, then calls onComplete.
    // Nothing happens while the coin counter is not open.
    void OnClickReward();
    // The step of the content sequence running now: 0 none (finished or not started), 1 distance,
    // 2 reward, 3 progress.
    int ContentStep() const { return contentStep; }

    void OnInit(const fw::UserData& userData) override;
    void OnOpen(const fw::UserData& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnClose(bool isShutdown, const fw::UserData& userData) override;
    void Visit(engine::FieldVisitor& visitor) override;

private:
    // Stores progressDistance (rounded) as the level's best when it beats it; once per opening.
    void RecordBestDistance();

    int contentStep = 0;
    bool hasParam = false;
    bool bestRecorded = false;
    bool clickAttached = false;
    bool rewardCollected = false;
};

} // namespace Game::UI
