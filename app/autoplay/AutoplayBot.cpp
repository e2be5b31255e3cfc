#include "app/autoplay/AutoplayBot.h"

#include "app/harness/HeadlessGame.h"

#include "game/car/CarEntity.h"
#include "game/car/components/Car3DPointerEntity.h"
#include "game/car/components/CarGearBox.h"
#include "game/car/components/CarNO2Accumulator.h"
#include "game/car/components/CarNo2Consumer.h"
#include "game/car/components/CarPointerControl2D.h"
#include "game/car/components/CarPointerControl3D.h"
#include "game/car/setting/CarSetting.h"
#include "game/data/GameDataSystem.h"
#include "game/track/CarWaterDetector.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/AppScoreForm.h"
#include "game/ui/forms/EvaluationForm.h"
#include "game/ui/forms/HomeForm.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <cmath>

namespace app {

namespace {

using Game::Car::CarEntity;
using Game::UI::UIUtility;

// Frames between two start taps while the ready screen waits (the first may land while the level
// is still settling).
constexpr long kStartTapInterval = 30;

template <class T>
T* Component(CarEntity& car) {
    return car.GetComponent<T>(T::UniqueId());
}

// The pointer's angle and the middle of its Perfect window (deg), when the car has a judged
// pointer that is showing.
bool ReadPointer(CarEntity& car, float& angle, float& perfectMiddle) {
    auto* control = car.GetComponent<Game::Car::CarPointerControl>(Game::Car::CarPointerControl::UniqueId());
    if (auto* gauge = dynamic_cast<Game::Car::CarPointerControl2D*>(control)) {
        angle = gauge->PointerAngle();
        perfectMiddle = car.CarSetting().PerfectShiftAngle();
        return !gauge->IsShifting();
    }
    if (auto* needle = dynamic_cast<Game::Car::CarPointerControl3D*>(control)) {
        const Game::Car::Car3DPointerEntity* entity = needle->PointerEntity3D();
        if (!entity || !entity->IsOn()) return false;
        angle = entity->PointerAngle();
        perfectMiddle = 0.5f * (entity->PerfectAngleRange().min + entity->PerfectAngleRange().max);
        return true;
    }
    return false;
}

} // namespace

AutoplayBot::AutoplayBot(const AutoplaySettings& s, CarLookup lookup)
    : settings(s), playerCar(std::move(lookup)), random(s.seed) {}

float AutoplayBot::NextError() {
    // Box–Muller: one standard normal deviate from two uniform ones in (0, 1].
    const float u1 = 1.0f - random.NextFloat();
    const float u2 = random.NextFloat();
    const float normal = std::sqrt(-2.0f * std::log(u1)) * std::cos(6.2831853f * u2);
    return (settings.shiftBiasMs + settings.shiftErrorMs * normal) / 1000.0f;
}

void AutoplayBot::Press(std::vector<engine::PointerEvent>& out, const math::Vector2& at) {
    if (down) return;
    out.push_back({engine::PointerEventType::Down, 0, at});
    down = true;
    downAt = at;
}

void AutoplayBot::Release(std::vector<engine::PointerEvent>& out) {
    if (!down) return;
    // Where it went down: a button takes a click only when the press ends on it.
    out.push_back({engine::PointerEventType::Up, 0, downAt});
    down = false;
    releaseFrame = -1;
}

void AutoplayBot::Tap(std::vector<engine::PointerEvent>& out, long frame, const math::Vector2& at) {
    Press(out, at);
    releaseFrame = frame + 1;
}

bool AutoplayBot::ShiftDue(CarEntity& car) {
    auto* gearbox = Component<Game::Car::CarGearBox>(car);
    float angle = 0.0f, middle = 0.0f;
    if (!gearbox || !ReadPointer(car, angle, middle)) {
        hasLastAngle = false;
        sweepArmed = false;
        return false;
    }
    if (gearbox->TotalShiftTimes() != shiftsSeen) {
        // A shift was judged: the next sweep gets a fresh error.
        shiftsSeen = gearbox->TotalShiftTimes();
        sweepArmed = false;
    }
    // Time stands still (the first race's guide waits at the Perfect window): tap, as the hint asks.
    if (engine::Time::timeScale() <= 0.0f) {
        auto* control =
            car.GetComponent<Game::Car::CarPointerControl>(Game::Car::CarPointerControl::UniqueId());
        return control && control->GetShiftType() == Game::Car::ShiftType::Perfect;
    }
    const float dt = engine::Time::deltaTime();
    const bool had = hasLastAngle;
    const float speed = had && dt > 0.0f ? (angle - lastAngle) / dt : 0.0f; // deg/s
    lastAngle = angle;
    hasLastAngle = true;
    if (std::fabs(speed) < 1e-3f) return false;
    if (!sweepArmed) {
        sweepError = NextError();
        sweepArmed = true;
    }
    // Seconds since the pointer crossed the window's middle (negative before), as it will stand when
    // this frame's press is judged, one frame on.
    const float sinceMiddle = (angle - middle) / speed + dt;
    if (sinceMiddle < sweepError) return false;
    // A tap too early for the gauge is ignored by the gearbox; the same sweep tries again 50 ms on.
    sweepError = sinceMiddle + 0.05f;
    return true;
}

bool AutoplayBot::BuyUpgrade(std::vector<engine::PointerEvent>& out, long frame) {
    auto* home = UIUtility::GetForm<Game::UI::HomeForm>(Game::UI::HomeForm::UniqueId());
    const auto* data = Game::GameSystem::GameDataSystem::Get();
    if (!home || !data || !shopping) return false;
    const int coins = data->CoinNum();
    if (coinsBeforeUpgrade >= 0 && coins == coinsBeforeUpgrade) {
        shopping = false; // the last tap bought nothing: start the race as things are
        return false;
    }
    Game::UI::UpgradeButton* cheapest = nullptr;
    for (const auto& ref : home->upgradeButtons) {
        Game::UI::UpgradeButton* button = ref.get();
        // Hidden on the first race; nothing left to buy at the top of its table.
        if (!button || !button->upgradeButton.get() || !button->gameObject()->activeInHierarchy() ||
            button->isMaxLevel || button->currentUpgradeCost > coins ||
            !button->upgradeButton->interactable())
            continue;
        if (!cheapest || button->currentUpgradeCost < cheapest->currentUpgradeCost) cheapest = button;
    }
    math::Vector2 at;
    if (!cheapest || !HeadlessGame::ScreenPositionOf(cheapest->upgradeButton->gameObject(), at)) return false;
    coinsBeforeUpgrade = coins;
    Tap(out, frame, at);
    ++upgradeTaps;
    return true;
}

void AutoplayBot::Poll(long frame, std::vector<engine::PointerEvent>& out) {
    if (down && releaseFrame >= 0 && frame >= releaseFrame) Release(out);
    const math::Vector2 centre(0.5f * static_cast<float>(engine::Screen::width()),
                               0.5f * static_cast<float>(engine::Screen::height()));

    // The rating window (after the third race) waits over everything: not now.
    if (auto* rating = UIUtility::GetForm<Game::UI::AppScoreForm>(Game::UI::AppScoreForm::UniqueId());
        rating && UIUtility::IsFormOpened(Game::UI::AppScoreForm::UniqueId())) {
        if (releaseFrame < 0) Release(out);
        math::Vector2 at;
        if (!down && rating->cancelText.get() &&
            HeadlessGame::ScreenPositionOf(rating->cancelText->gameObject(), at))
            Tap(out, frame, at);
        return;
    }

    // The result: collect once the figures have counted up.
    if (auto* result = UIUtility::GetForm<Game::UI::EvaluationForm>(Game::UI::EvaluationForm::UniqueId());
        result && UIUtility::IsFormOpened(Game::UI::EvaluationForm::UniqueId())) {
        if (releaseFrame < 0) Release(out); // a hold from the coasting ends here
        shopping = true;                    // the next ready screen may buy again
        ui::Button* collect = result->rewardButton.get();
        math::Vector2 at;
        resultFrames = result->ContentStep() == 0 ? resultFrames + 1 : 0;
        if (!down && collect && collect->interactable() && resultFrames > settings.collectDelayFrames &&
            HeadlessGame::ScreenPositionOf(collect->gameObject(), at)) {
            Tap(out, frame, at);
            ++collectTaps;
        }
        return;
    }

    CarEntity* car = playerCar ? playerCar() : nullptr;
    if (!car) {
        Release(out);
        return;
    }
    if (Component<Game::Car::CarGearBox>(*car)) {
        if (settings.shift && !down && ShiftDue(*car)) {
            Tap(out, frame, centre);
            ++shiftTaps;
        }
        return;
    }
    hasLastAngle = false;
    if (!Component<Game::Car::CarNo2Consumer>(*car)) holdingNo2 = false;
    if (Component<Game::Car::CarNo2Consumer>(*car)) {
        auto* water = Component<Game::Car::CarWaterDetector>(*car);
        auto* store = Component<Game::Car::CarNO2Accumulator>(*car);
        // Frozen time at the start of coasting is the first race's guide asking for a hold.
        const bool guided = engine::Time::timeScale() <= 0.0f;
        // The finger goes down when the car first touches the water and stays down while NO2 lasts,
        // through the skips off the surface.
        const bool hasNo2 = store && store->No2Amount() > 0.0f;
        if (settings.holdNo2InWater && water && water->InWater() && hasNo2) holdingNo2 = true;
        if (!hasNo2) holdingNo2 = false;
        const bool hold = guided || holdingNo2;
        if (hold) {
            Press(out, centre);
            releaseFrame = -1;
            ++holdFrames;
        } else if (releaseFrame < 0) {
            Release(out);
        }
        return;
    }
    // The ready screen: the first touch starts the race.
    if (UIUtility::IsFormOpened(Game::UI::HomeForm::UniqueId()) && !down && frame >= nextStartTapFrame) {
        // The next purchase waits a few frames, so the coin count has taken the last one.
        nextStartTapFrame = frame + kStartTapInterval;
        if (settings.buyUpgrades && BuyUpgrade(out, frame)) return;
        coinsBeforeUpgrade = -1;
        Tap(out, frame, centre);
        ++startTaps;
    }
}

} // namespace app
