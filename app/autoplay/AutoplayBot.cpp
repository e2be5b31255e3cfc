#include "app/autoplay/AutoplayBot.h"

#include "game/car/CarEntity.h"
#include "game/car/components/Car3DPointerEntity.h"
#include "game/car/components/CarGearBox.h"
#include "game/car/components/CarNO2Accumulator.h"
#include "game/car/components/CarNo2Consumer.h"
#include "game/car/components/CarPointerControl2D.h"
#include "game/car/components/CarPointerControl3D.h"
#include "game/car/setting/CarSetting.h"
#include "game/track/CarWaterDetector.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/EvaluationForm.h"
#include "game/ui/forms/HomeForm.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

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

// Where the player would touch to press `target` of `form`: its world position seen through the
// form canvas's camera, or, on an overlay canvas, the position itself (canvas pixels are screen
// pixels there).
math::Vector2 ScreenPoint(Game::UI::GameUIFormLogic& form, engine::Transform& target) {
    const math::Vector3 world = target.position();
    ui::Canvas* canvas = form.Canvas();
    engine::Camera* camera = canvas ? canvas->worldCamera() : nullptr;
    if (!camera) return {world.x, world.y};
    const math::Vector3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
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
}

void AutoplayBot::Release(std::vector<engine::PointerEvent>& out) {
    if (!down) return;
    out.push_back({engine::PointerEventType::Up, 0, {}});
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

void AutoplayBot::Poll(long frame, std::vector<engine::PointerEvent>& out) {
    if (down && releaseFrame >= 0 && frame >= releaseFrame) Release(out);
    const math::Vector2 centre(0.5f * static_cast<float>(engine::Screen::width()),
                               0.5f * static_cast<float>(engine::Screen::height()));

    // The result: collect once the figures have counted up.
    if (auto* result = UIUtility::GetForm<Game::UI::EvaluationForm>(Game::UI::EvaluationForm::UniqueId());
        result && UIUtility::IsFormOpened(Game::UI::EvaluationForm::UniqueId())) {
        ui::Button* collect = result->rewardButton.get();
        if (!down && collect && collect->interactable() && result->ContentStep() == 0) {
            Tap(out, frame, ScreenPoint(*result, *collect->transform()));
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
        if (!down && ShiftDue(*car)) {
            Tap(out, frame, centre);
            ++shiftTaps;
        }
        return;
    }
    hasLastAngle = false;
    if (Component<Game::Car::CarNo2Consumer>(*car)) {
        auto* water = Component<Game::Car::CarWaterDetector>(*car);
        auto* store = Component<Game::Car::CarNO2Accumulator>(*car);
        const bool hold =
            settings.holdNo2InWater && water && water->InWater() && store && store->No2Amount() > 0.0f;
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
        Tap(out, frame, centre);
        nextStartTapFrame = frame + kStartTapInterval;
        ++startTaps;
    }
}

} // namespace app
