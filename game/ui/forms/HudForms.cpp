/*
 * Drives the screens and gauges seen during a race: touch input, the start count-down, the skip
 * button, the shift gauge, the combo pop-ups and the NO2 bar. Data arrives in two ways: the gauge
 * and the bar pull values from callbacks kept in static slots, and game events push shifts, area
 * changes and NO2 changes. Elements that listen to events subscribe in OnOpen and unsubscribe in
 * OnClose, so a closed one does not react. The slots are shared by all instances and can be filled
 * before or after a form opens; an empty slot is tested for and skipped.
 */
#include "game/ui/forms/HudForms.h"

#include "game/core/Framework.h"
#include "game/data/GameDataSystem.h"
#include "game/entity/OnEnterShiftingAreaEventArgs.h"
#include "game/entity/OnNO2AmountChangeEventArgs.h"
#include "game/entity/OnPlayerShiftEventArgs.h"
#include "game/entity/OnPlayerTouchDownEventArgs.h"
#include "game/entity/OnPlayerTouchUpEventArgs.h"
#include "game/ui/GameEventSubscription.h"
#include "game/ui/UIUtility.h"
#include "game/variant/GameVariantSystem.h"
#include "platform/app/EventComponent.h"
#include "platform/app/ReferencePool.h"
#include "platform/engine/Animator.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventData.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITweens.h"

#include <cmath>
#include <string>

namespace Game::UI {

namespace {

using Game::Car::ShiftType;

// A function-local static is built on first use, so a source can be set at any time, even before a
// gauge exists. It stays in place until the next SetReadingSource call.
DashForm::ReadingSource& ReadingSourceSlot() {
    static DashForm::ReadingSource source;
    return source;
}
DashForm::AnglesSource& AnglesSourceSlot() {
    static DashForm::AnglesSource source;
    return source;
}
std::function<void()>& SkipActionSlot() {
    static std::function<void()> action;
    return action;
}
std::function<float()>& NO2SourceSlot() {
    static std::function<float()> source;
    return source;
}

// Takes over the event arguments: they go to the event component or, when there is none, straight
// back to the pool. The caller must not use them after the call.
void FireGameEvent(const void* sender, fw::GameEventArgs* e) {
    if (auto* events = Framework::EventComponent())
        events->FireNow(sender, e);
    else
        fw::ReferencePool::Release(e);
}

} // namespace

// ---- ControlForm

void ControlForm::OnInit(const fw::UserData& userData) {
    FormLogic::OnInit(userData);
    engine::Transform* area = touchAreaRectTransform.get();
    // Without a touch area the flag stays false, so a later OnInit can still attach. Once
    // attached, a repeat is refused, as it would raise two events for each touch.
    if (!area || listening) return;
    listening = true;
    // The touch's record lives only while the event system delivers it, so the events are handled
    // at once rather than queued to the next frame.
    UIUtility::AddEventListener(
        area->gameObject(), ui::EventTriggerType::PointerDown, [this](ui::BaseEventData& d) {
            // The trigger passes the base type, while the event needs the pointer record; data of
            // another kind is ignored.
            if (auto* pointer = dynamic_cast<ui::PointerEventData*>(&d))
                FireGameEvent(this, GameEvent::OnPlayerTouchDownEventArgs::Create(pointer));
        });
    UIUtility::AddEventListener(
        area->gameObject(), ui::EventTriggerType::PointerUp, [this](ui::BaseEventData& d) {
            if (auto* pointer = dynamic_cast<ui::PointerEventData*>(&d))
                FireGameEvent(this, GameEvent::OnPlayerTouchUpEventArgs::Create(pointer));
        });
}

void ControlForm::Visit(engine::FieldVisitor& visitor) {
    FormLogic::Visit(visitor);
    visitor.Field("touchAreaRectTransform", touchAreaRectTransform);
}

// ---- StartCountDownForm

void StartCountDownForm::OnOpen(const fw::UserData& userData) {
    FormLogic::OnOpen(userData);
    isPlaying = true;
    // The tween below serves purely as a timer: its value from 0 to 1 is ignored, and its length
    // and completion are what count. Dividing by 1000.0f keeps fractions of a second, so 3500
    // milliseconds would give 3.5 seconds.
    if (engine::Animator* animator = timerAnimator.get()) animator->SetTrigger("start");
    // Unscaled: the count-down keeps its pace when the game is slowed. The wait is not cancelled by
    // an earlier close; closing a closed form is a no-op of the form manager.
    tween::Tweens::Virtual<float>(0.0f, 1.0f, CountDownMilliseconds / 1000.0f, [](float) {})
        .SetUpdate(true)
        .SetTarget(this)
        .OnComplete([this] {
            // Cleared before the form closes, so code that runs during the closing already sees
            // the count-down as finished.
            isPlaying = false;
            CloseSelf();
        });
}

void StartCountDownForm::OnClose(bool isShutdown, const fw::UserData& userData) {
    FormLogic::OnClose(isShutdown, userData);
    if (engine::Animator* animator = timerAnimator.get()) animator->SetTrigger("stop");
}

void StartCountDownForm::Visit(engine::FieldVisitor& visitor) {
    FormLogic::Visit(visitor);
    visitor.Field("timerAnimator", timerAnimator);
}

// ---- BattleForm

void BattleForm::SetSkipAction(std::function<void()> action) { SkipActionSlot() = std::move(action); }

void BattleForm::OnOpen(const fw::UserData& userData) {
    FormLogic::OnOpen(userData);
    ui::Button* button = restartButton.get();
    if (!button) return;
    auto* data = GameSystem::GameDataSystem::Get();
    // The skip button is offered from the second race on; without game data it stays hidden.
    button->gameObject()->SetActive(data && !data->IsFirstRace());
    // Every opening starts with the button locked, whatever state the last race left it in; the
    // timer below unlocks it.
    button->SetInteractable(false);
    // The button outlives a single opening, so the listener is added once. More listeners would
    // run the skip action several times for one tap.
    if (!clickAttached) {
        clickAttached = true;
        button->onClick.AddListener([button] {
            // The slot is read at the click, not when the listener is added, so the action set
            // last is the one that runs. With no action set, the tap still locks the button.
            if (const auto& skip = SkipActionSlot()) skip();
            button->SetInteractable(false);
        });
    }
    // Game time: the wait stretches in slow motion. Not cancelled by a close: the button may turn
    // usable on a closed form, which shows nothing.
    tween::Tweens::Virtual<float>(0.0f, 1.0f, SkipEnableMilliseconds / 1000.0f, [](float) {})
        .SetTarget(button)
        .OnComplete([button] { button->SetInteractable(true); });
}

void BattleForm::Visit(engine::FieldVisitor& visitor) {
    FormLogic::Visit(visitor);
    visitor.Field("restartButton", restartButton);
}

// ---- DashForm

void DashForm::SetReadingSource(ReadingSource reading, AnglesSource angles) {
    // Both sources are replaced together, so readings and angles do not come from different cars.
    // Passing empty functions clears them: the gauge then hides on its next update, and the next
    // opening leaves the areas as they are.
    ReadingSourceSlot() = std::move(reading);
    AnglesSourceSlot() = std::move(angles);
}

void DashForm::SetPointerAngle(float degrees) {
    engine::Transform* root = pointerRoot.get();
    if (!root) return;
    // Reads the current rotation first and replaces z alone, so a tilt set up on x or y is kept.
    math::Vector3 euler = root->localEulerAngles();
    euler.z = degrees;
    root->SetLocalEulerAngles(euler);
}

void DashForm::OnOpen(const fw::UserData& userData) {
    StaticUIElement::OnOpen(userData);
    if (ui::Text* t = speedShow.get()) t->SetText("0");
    if (ui::Text* t = gearsShow.get()) t->SetText("1/6 GEAR");
    SetPointerAngle(0.0f);
    if (engine::Animator* animator = shiftDashAnimator.get()) {
        // A trigger that was set but not used up would fire as soon as the animator restarts and
        // show a shift result from the last race. Hence the reset comes before Play.
        for (const char* trigger : {"enterGoodArea", "badShift", "goodShift", "perfectShift"})
            animator->ResetTrigger(trigger);
        animator->Play("Entry", 0);
    }
    DashGaugeAngles angles;
    const auto& anglesSource = AnglesSourceSlot();
    // The source fills in the angles and returns whether they are valid. On false, or with no
    // source, the areas keep their previous fill.
    if (anglesSource && anglesSource(angles)) {
        // The gauge is a half circle: 180 degrees fill an image completely.
        auto fill = [](engine::Ref<ui::Image>& image, float degrees) {
            if (ui::Image* i = image.get()) i->SetFillAmount(degrees / 180.0f);
        };
        // Each area is filled up to its far edge, not by its own width, so the shorter ones must
        // lie on top of the longer ones. With a perfect angle of 120 and a range of 10, the early
        // good area fills 110 / 180 = 0.61 and the perfect area 130 / 180 = 0.72, which leaves the
        // band from 110 to 130 degrees visible as perfect.
        fill(earlyShiftArea, angles.minShiftAngle);
        fill(goodShiftAreaEarly, angles.perfectShiftAngle - angles.perfectShiftRange);
        fill(perfectShiftArea, angles.perfectShiftAngle + angles.perfectShiftRange);
        fill(goodShiftAreaLate, angles.lateShiftAngle);
    }
    // The two subscriptions have a flag each, because each is switched on and off by its own call.
    SetGameEventSubscription(true, shiftSubscribed, GameEvent::OnPlayerShiftEventArgs::UniqueId(),
                             fw::GameEventHandler::Bind<&DashForm::OnPlayerShift>(this));
    SetGameEventSubscription(true, subscribed, GameEvent::OnEnterShiftingAreaEventArgs::UniqueId(),
                             fw::GameEventHandler::Bind<&DashForm::OnEnterShiftingArea>(this));
}

void DashForm::OnClose() {
    StaticUIElement::OnClose();
    SetGameEventSubscription(false, shiftSubscribed, GameEvent::OnPlayerShiftEventArgs::UniqueId(),
                             fw::GameEventHandler::Bind<&DashForm::OnPlayerShift>(this));
    SetGameEventSubscription(false, subscribed, GameEvent::OnEnterShiftingAreaEventArgs::UniqueId(),
                             fw::GameEventHandler::Bind<&DashForm::OnEnterShiftingArea>(this));
}

void DashForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    StaticUIElement::OnUpdate(elapseSeconds, realElapseSeconds);
    DashReading reading;
    const auto& source = ReadingSourceSlot();
    // False both when no source is set and when the source has nothing to report; in the second
    // case the reading must not be used.
    const bool hasPointer = source && source(reading);
    // A car without the 2D gauge pointer (a 3D pointer variant) has nothing for this gauge to follow:
    // hide it instead of leaving a frozen needle on screen.
    if (engine::GameObject* root = gaugeRoot.get(); root && root->activeSelf() != hasPointer)
        root->SetActive(hasPointer);
    if (!hasPointer) return;
    // The needle follows every frame, while the number beside it is held back so that it stays
    // readable.
    SetPointerAngle(reading.pointerAngle);
    // Limits how often the speed text changes. With frames of 0.06 seconds, the count after a
    // refresh runs 0.14, 0.08, 0.02, -0.04, and the next frame refreshes again: every fourth
    // frame, or 0.24 seconds. The interval is therefore at least 0.2 seconds, rounded up to whole
    // frames.
    if (speedShowUpdateCD < 0.0f) {
        // Rounding up means any positive speed shows at least 1. A speed of 10.2 gives 30.6 and
        // shows as 31.
        if (ui::Text* t = speedShow.get())
            t->SetText(std::to_string(static_cast<int>(std::ceil(reading.speed * 3.0f))));
        speedShowUpdateCD = 0.2f;
    }
    speedShowUpdateCD -= elapseSeconds;
}

void DashForm::OnPlayerShift(const void*, fw::GameEventArgs& e) {
    auto* shift = GameEvent::OnPlayerShiftEventArgs::From(e);
    if (!shift) return;
    // Plays the reward for a good or perfect shift. Other results set no trigger here; the bad one
    // is set by OnEnterShiftingArea as soon as the needle reaches the late area.
    if (engine::Animator* animator = shiftDashAnimator.get()) {
        if (shift->ShiftType == ShiftType::Perfect)
            animator->SetTrigger("perfectShift");
        else if (shift->ShiftType == ShiftType::Good)
            animator->SetTrigger("goodShift");
    }
    // Continues from the "1/6 GEAR" of OnOpen: a total of 0 shows "2/6 GEAR" and a total of 4
    // shows "6/6 GEAR".
    if (ui::Text* t = gearsShow.get()) t->SetText(std::to_string(shift->totalShiftNums + 2) + "/6 GEAR");
}

void DashForm::SetReadoutColor(const math::Color& color) {
    for (auto* text : {kmText.get(), speedShow.get(), gearsShow.get()})
        if (text) text->SetColor(color);
}

// Recolours the gauge when the needle enters another area. The cases differ in how much they
// change: what a case does not set, such as the light's sprite in the late area, stays as the
// previous area left it.
void DashForm::OnEnterShiftingArea(const void*, fw::GameEventArgs& e) {
    auto* area = GameEvent::OnEnterShiftingAreaEventArgs::From(e);
    if (!area) return;
    // Colours are taken from the area images themselves, so the readout matches the gauge art
    // without a second set of constants. A missing image gives white.
    auto colorOf = [](const engine::Ref<ui::Image>& image) {
        const ui::Image* i = image.get();
        return i ? i->color() : math::Color::white;
    };
    engine::Animator* animator = shiftDashAnimator.get();
    ui::Image* light = orangeLightImage.get();
    ui::Image* speedLight = dashSpeedLight.get();
    switch (area->shiftType) {
    case ShiftType::NotReady:
        SetReadoutColor(colorOf(earlyShiftArea));
        break;
    case ShiftType::Good:
        SetReadoutColor(colorOf(goodShiftAreaEarly));
        if (light) light->SetSprite(orangeLight);
        if (speedLight) speedLight->SetColor(colorOf(goodShiftAreaEarly));
        if (animator) animator->SetTrigger("enterGoodArea");
        break;
    case ShiftType::Perfect:
        SetReadoutColor(colorOf(perfectShiftArea));
        if (light) light->SetSprite(greanLight);
        if (speedLight) speedLight->SetColor(colorOf(perfectShiftArea));
        // No animator trigger here: the perfect area is shown by colour and sprite, and
        // "perfectShift" waits for the actual shift.
        break;
    case ShiftType::Late:
        SetReadoutColor(math::Color::red);
        if (speedLight) speedLight->SetColor(math::Color::red);
        if (animator) animator->SetTrigger("badShift");
        break;
    }
}

void DashForm::Visit(engine::FieldVisitor& visitor) {
    StaticUIElement::Visit(visitor);
    visitor.Field("pointerRoot", pointerRoot);
    visitor.Field("earlyShiftArea", earlyShiftArea);
    visitor.Field("goodShiftAreaEarly", goodShiftAreaEarly);
    visitor.Field("perfectShiftArea", perfectShiftArea);
    visitor.Field("goodShiftAreaLate", goodShiftAreaLate);
    visitor.Field("gearsShow", gearsShow);
    visitor.Field("speedShow", speedShow);
    visitor.Field("kmText", kmText);
    visitor.Field("orangeLightImage", orangeLightImage);
    visitor.Field("dashSpeedLight", dashSpeedLight);
    visitor.Field("shiftDashAnimator", shiftDashAnimator);
    visitor.Field("greanLight", greanLight);
    visitor.Field("orangeLight", orangeLight);
    visitor.Field("speedShowUpdateCD", speedShowUpdateCD);
    visitor.Field("gaugeRoot", gaugeRoot);
}

// ---- BoostStageForm

void BoostStageForm::OnOpen(const fw::UserData& userData) {
    FormLogic::OnOpen(userData);
    // Variant B plays without the gauge. The choice is made on each opening, so a changed variant
    // takes effect the next time the form opens.
    if (DashForm* dash = dashBoard.get())
        dash->gameObject()->SetActive(GameVariant::GameVariantSystem::CurrentLogic() !=
                                      GameVariant::GameVariantLogic::B);
}

void BoostStageForm::Visit(engine::FieldVisitor& visitor) {
    FormLogic::Visit(visitor);
    visitor.Field("dashBoard", dashBoard);
}

// ---- ComboTip

void ComboTip::OnOpen(const fw::UserData& userData) {
    StaticUIElement::OnOpen(userData);
    SetGameEventSubscription(true, subscribed, GameEvent::OnPlayerShiftEventArgs::UniqueId(),
                             fw::GameEventHandler::Bind<&ComboTip::OnPlayerShift>(this));
}

void ComboTip::OnClose() {
    StaticUIElement::OnClose();
    SetGameEventSubscription(false, subscribed, GameEvent::OnPlayerShiftEventArgs::UniqueId(),
                             fw::GameEventHandler::Bind<&ComboTip::OnPlayerShift>(this));
}

// Picks one pop-up for the shift and animates it. A late shift has its own, a perfect one depends
// on the combo count, and every other result uses the good one.
void ComboTip::OnPlayerShift(const void*, fw::GameEventArgs& e) {
    auto* shift = GameEvent::OnPlayerShiftEventArgs::From(e);
    if (!shift) return;
    ui::Image* tip = nullptr;
    if (shift->ShiftType == ShiftType::Late) {
        tip = lateTip.get();
    } else if (shift->ShiftType == ShiftType::Perfect) {
        // A combo longer than the list shows its last pop-up, the biggest one.
        if (!perfectComboTips.empty()) {
            const std::size_t last = perfectComboTips.size() - 1;
            // With three pop-ups, combos 0, 1 and 2 pick the first, second and third, and 7 stays
            // at the third. A negative count is turned into 0 before the cast; as an unsigned
            // number it would be huge and pick the last one.
            const std::size_t index = shift->combos < 0 ? 0 : static_cast<std::size_t>(shift->combos);
            tip = perfectComboTips[index < last ? index : last].get();
        }
    } else {
        tip = goodTip.get();
    }
    if (!tip) return;
    engine::Transform* t = tip->transform();
    // The steps run one after another: 0.2 seconds to grow, 1 second to stay and 0.5 seconds to
    // fade, 1.7 seconds in all.
    tween::Sequence sequence = tween::Tweens::CreateSequence();
    sequence.Append(tween::DOScale(t, 1.0f, 0.2f));
    sequence.AppendInterval(1.0f);
    sequence.Append(ui::DOFade(tip, 0.0f, 0.5f));
    // Puts the pop-up back to its hidden start. Scale zero lets the next pop-up grow again, and
    // white restores the alpha that the fade took to 0; without it the next one would grow unseen.
    sequence.AppendCallback([tip, t] {
        t->SetLocalScale(math::Vector3::zero);
        tip->SetColor(math::Color::white);
    });
}

void ComboTip::Visit(engine::FieldVisitor& visitor) {
    StaticUIElement::Visit(visitor);
    visitor.Field("perfectComboTips", perfectComboTips);
    visitor.Field("lateTip", lateTip);
    visitor.Field("goodTip", goodTip);
}

// ---- NO2Element

void NO2Element::SetAmountSource(std::function<float()> source) { NO2SourceSlot() = std::move(source); }

void NO2Element::OnOpen(const fw::UserData& userData) {
    StaticUIElement::OnOpen(userData);
    const auto& source = NO2SourceSlot();
    // The event reports changes only, so the amount at opening has to be fetched here. With no
    // source the bar keeps its fill until the first change.
    if (ui::Image* bar = no2AmountShow.get(); bar && source) bar->SetFillAmount(source());
    SetGameEventSubscription(true, subscribed, GameEvent::OnNO2AmountChangeEventArgs::UniqueId(),
                             fw::GameEventHandler::Bind<&NO2Element::OnNO2AmountChange>(this));
}

void NO2Element::OnClose() {
    StaticUIElement::OnClose();
    SetGameEventSubscription(false, subscribed, GameEvent::OnNO2AmountChangeEventArgs::UniqueId(),
                             fw::GameEventHandler::Bind<&NO2Element::OnNO2AmountChange>(this));
}

void NO2Element::OnNO2AmountChange(const void*, fw::GameEventArgs& e) {
    auto* change = GameEvent::OnNO2AmountChangeEventArgs::From(e);
    if (!change) return;
    // The value goes in unscaled, just like the one from the amount source, so both must use the
    // bar's own range, where 0.5 is half full.
    if (ui::Image* bar = no2AmountShow.get()) bar->SetFillAmount(change->percent);
}

void NO2Element::Visit(engine::FieldVisitor& visitor) {
    StaticUIElement::Visit(visitor);
    visitor.Field("no2AmountShow", no2AmountShow);
}

// ---- GuideForm

void GuideForm::Visit(engine::FieldVisitor& visitor) {
    // The base class visits its fields first, then the form adds its three own references.
    FormLogic::Visit(visitor);
    visitor.Field("firstShiftGuide", firstShiftGuide);
    visitor.Field("onEnterDecelerationArea", onEnterDecelerationArea);
    visitor.Field("shiftBlocker", shiftBlocker);
}

} // namespace Game::UI
