#pragma once

#include "game/ui/FormLogic.h"
#include "game/ui/StaticUIElement.h"
#include "game/ui/UiDepth.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class Transform;
} // namespace engine
namespace fw {
class GameEventArgs;
}
namespace ui {
class Button;
class Image;
struct Sprite;
class Text;
} // namespace ui

namespace Game::UI {

// The full-screen touch area under every race screen: each pointer down and up on it becomes the
// touch-down and touch-up game events, which the car's input listens to.
class ControlForm final : public FormLogic<ControlForm> {
public:
    static constexpr int FormDepth = UiDepth::Control;

    engine::Ref<engine::Transform> touchAreaRectTransform;

    void OnInit(const fw::UserData& userData) override;
    void Visit(engine::FieldVisitor& visitor) override;

private:
    bool listening = false;
};

// The count-down before the start: plays for 3150 ms of unscaled time, then closes itself.
class StartCountDownForm final : public FormLogic<StartCountDownForm> {
public:
    static constexpr int FormDepth = UiDepth::Highest;
    // How long the count-down plays, milliseconds of unscaled time.
    static constexpr int CountDownMilliseconds = 3150;

    engine::Ref<engine::Animator> timerAnimator;
    bool isPlaying = false;
    bool IsPlaying() const { return isPlaying; }

    void OnOpen(const fw::UserData& userData) override;
    void OnClose(bool isShutdown, const fw::UserData& userData) override;
    void Visit(engine::FieldVisitor& visitor) override;
};

// The race screen with its skip button: hidden on the player's first race, otherwise shown and usable
// 3500 ms of game time after the screen opens, and once only.
class BattleForm final : public FormLogic<BattleForm> {
public:
    static constexpr int FormDepth = UiDepth::Common;
    // Game time from open until the skip button takes clicks, milliseconds (scaled).
    static constexpr int SkipEnableMilliseconds = 3500;

    // What a click on the skip button starts: the race code installs the creation of its race skip
    // system; cleared with an empty function.
    static void SetSkipAction(std::function<void()> action);

    engine::Ref<ui::Button> restartButton;

    void OnOpen(const fw::UserData& userData) override;
    void Visit(engine::FieldVisitor& visitor) override;

private:
    bool clickAttached = false;
};

// What the shift gauge shows of the player car this frame. The car side installs the source when it
// shows the player car (DashForm::SetReadingSource); a car whose pointer is not the 2D gauge
// pointer answers false.
struct DashReading {
    // Degrees on the half-circle gauge (0 … 180).
    float pointerAngle = 0;
    // The car body's speed, world units per second.
    float speed = 0;
};
struct DashGaugeAngles {
    // The car's shift angles, degrees on the gauge.
    float minShiftAngle = 0;
    float perfectShiftAngle = 0;
    float perfectShiftRange = 0;
    float lateShiftAngle = 0;
};

// The shift gauge and speedometer of the acceleration stage.
class DashForm final : public StaticUIElement {
public:
    using ReadingSource = std::function<bool(DashReading&)>;
    using AnglesSource = std::function<bool(DashGaugeAngles&)>;
    // Installed by the car side; cleared with empty functions. Without a reading (no player car, or a
    // car without the 2D gauge pointer) the gauge is hidden rather than left frozen.
    static void SetReadingSource(ReadingSource reading, AnglesSource angles);

    engine::Ref<engine::Transform> pointerRoot;
    engine::Ref<ui::Image> earlyShiftArea;
    engine::Ref<ui::Image> goodShiftAreaEarly;
    engine::Ref<ui::Image> perfectShiftArea;
    engine::Ref<ui::Image> goodShiftAreaLate;
    engine::Ref<ui::Text> gearsShow;
    engine::Ref<ui::Text> speedShow;
    engine::Ref<ui::Text> kmText;
    engine::Ref<ui::Image> orangeLightImage;
    engine::Ref<ui::Image> dashSpeedLight;
    engine::Ref<engine::Animator> shiftDashAnimator;
    std::shared_ptr<ui::Sprite> greanLight;
    std::shared_ptr<ui::Sprite> orangeLight;
    // Seconds until the next speed read-out.
    float speedShowUpdateCD = 0.2f;
    // The object shown while the gauge has a pointer to follow (the gauge's own content).
    engine::Ref<engine::GameObject> gaugeRoot;

    void OnOpen(const fw::UserData& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnClose() override;
    void OnPlayerShift(const void* sender, fw::GameEventArgs& e);
    void OnEnterShiftingArea(const void* sender, fw::GameEventArgs& e);
    void Visit(engine::FieldVisitor& visitor) override;

private:
    void SetPointerAngle(float degrees);
    void SetReadoutColor(const math::Color& color);
    bool subscribed = false;
    bool shiftSubscribed = false;
};

// The acceleration-stage screen: the gauge, hidden under variant logic B.
class BoostStageForm final : public FormLogic<BoostStageForm> {
public:
    static constexpr int FormDepth = UiDepth::Common;

    engine::Ref<DashForm> dashBoard;
    DashForm* DashBoard() const { return dashBoard.get(); }

    void OnOpen(const fw::UserData& userData) override;
    void Visit(engine::FieldVisitor& visitor) override;
};

// The shift rating pop-ups: a word per judgement, a growing one per perfect combo.
class ComboTip final : public StaticUIElement {
public:
    std::vector<engine::Ref<ui::Image>> perfectComboTips;
    engine::Ref<ui::Image> lateTip;
    engine::Ref<ui::Image> goodTip;

    const std::vector<engine::Ref<ui::Image>>& PerfectComboTips() const { return perfectComboTips; }

    void OnOpen(const fw::UserData& userData) override;
    void OnClose() override;
    void OnPlayerShift(const void* sender, fw::GameEventArgs& e);
    void Visit(engine::FieldVisitor& visitor) override;

private:
    bool subscribed = false;
};

// The NO2 bar: follows the amount-change events.
class NO2Element final : public StaticUIElement {
public:
    engine::Ref<ui::Image> no2AmountShow;
    // The car side installs the player car's amount (fraction 0 … 1) read at open.
    static void SetAmountSource(std::function<float()> source);

    void OnOpen(const fw::UserData& userData) override;
    void OnClose() override;
    void OnNO2AmountChange(const void* sender, fw::GameEventArgs& e);
    void Visit(engine::FieldVisitor& visitor) override;

private:
    bool subscribed = false;
};

// The deceleration-stage screen with the NO2 bar.
class NO2Form final : public FormLogic<NO2Form> {
public:
    static constexpr int FormDepth = UiDepth::Common;
};

// The hold prompt of the deceleration stage.
class HoldForm final : public FormLogic<HoldForm> {
public:
    static constexpr int FormDepth = UiDepth::Common;
};

// The tutorial overlays, switched by the tutorial guide.
class GuideForm final : public FormLogic<GuideForm> {
public:
    static constexpr int FormDepth = UiDepth::Highest;

    engine::Ref<engine::GameObject> firstShiftGuide;
    engine::Ref<engine::GameObject> onEnterDecelerationArea;
    engine::Ref<engine::GameObject> shiftBlocker;
    engine::GameObject* FirstShiftGuide() const { return firstShiftGuide.get(); }
    engine::GameObject* OnEnterDecelerationArea() const { return onEnterDecelerationArea.get(); }
    engine::GameObject* ShiftBlocker() const { return shiftBlocker.get(); }

    void Visit(engine::FieldVisitor& visitor) override;
};

} // namespace Game::UI
