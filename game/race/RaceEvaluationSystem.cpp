/*
 * Runs the end of a race as one coroutine. OnEnable strips the driving components and screens,
 * counts the round and starts ShowDistanceAsync, which measures the run, shows the sign or the
 * fireworks, opens the result form, waits for the player to collect and then restarts or advances
 * the level. The coroutine can outlive the system, so it holds its own reference to the shared
 * State and checks alive after a wait before it touches members again; OnDisable clears that flag.
 */
#include "game/race/RaceEvaluationSystem.h"

#include "game/camera/LevelCameraEntity.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/camera/LevelEvaluationCamera.h"
#include "game/car/CarEntity.h"
#include "game/car/components/CarNO2Accumulator.h"
#include "game/car/components/CarNo2Consumer.h"
#include "game/car/components/CarPlayerInput.h"
#include "game/car/effects/CarNO2FX.h"
#include "game/data/GameDataSystem.h"
#include "game/data/setting/GameSetting.h"
#include "game/data/setting/SettingUtility.h"
#include "game/entity/EntityUtility.h"
#include "game/level/LevelCarSystem.h"
#include "game/level/SceneManager.h"
#include "game/race/LevelMainSystem.h"
#include "game/race/RaceAverageFPSCounter.h"
#include "game/race/RaceDistanceShowEntity.h"
#include "game/report/ReportEventSystem.h"
#include "game/track/CarWaterDetector.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/AppScoreForm.h"
#include "game/ui/forms/EvaluationForm.h"
#include "game/ui/forms/HudForms.h"
#include "platform/app/UserData.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/task/DelayAwaiter.h"
#include "platform/task/WaitUntilAwaiter.h"
#include "platform/ui/TextMesh.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace Game::Race {

using GameSystem::GameDataSystem;

// With the acceleration end at 100 and an area of 400, a car at z 300 on a water level gets
// distance 200 and percent 0.5. On a slope level with x 0 and y -150 the same z gives sqrt(150² +
// 200²) = 250 and percent 0.625.
RaceEvaluationSystem::Result RaceEvaluationSystem::Measure(Level::LevelType type, float x, float y, float z,
                                                           float accelerationEndZ,
                                                           float decelerationAreaLength) {
    Result r;
    switch (type) {
    case Level::LevelType::Water:
        r.distance = z - accelerationEndZ;
        break;
    case Level::LevelType::Slope: {
        const float dz = z - accelerationEndZ;
        r.distance = std::sqrt(x * x + y * y + dz * dz);
        break;
    }
    case Level::LevelType::Air:
        // Returns before the division below, so the area length has no influence on an air level.
        r.distance = z - accelerationEndZ;
        r.percent = 1.0f;
        return r;
    default:
        return r;
    }
    // The ratio is not clamped: a car beyond the area gets more than 1, which the routine treats
    // the same as 1.
    if (decelerationAreaLength > 0.0f)
        r.percent = r.distance / decelerationAreaLength;
    else
        // No area to cover: dividing would give NaN (or infinity), which neither shows the next-level
        // button nor unlocks the level.
        r.percent = r.distance >= 0.0f ? 1.0f : 0.0f;
    return r;
}

// Distance 250 with multiplier 0.5, gold level 10 and base reward 100 gives factor 2, 250 coins
// and a reward of 350.
int RaceEvaluationSystem::Reward(float distance, float rewardMultiplier, int goldLevel, int baseReward) {
    // The gold factor steps every ten levels: 1 for levels 1 to 9, 2 for 10 to 19, ...
    const int goldFactor = 1 + goldLevel / 10;
    const float coins = distance * rewardMultiplier * static_cast<float>(goldFactor);
    // A broken measurement (a car that fell to NaN or beyond the int range) earns the base reward
    // only instead of an undefined conversion.
    if (!std::isfinite(coins) || std::fabs(coins) > 1.0e9f) return baseReward;
    // The 1.0e9 limit above lies below the largest int, about 2.1e9, so the rounded coins fit and
    // leave room for adding the base reward.
    return math::Mathf::RoundToInt(coins) + baseReward;
}

RaceDistanceShowEntity* RaceEvaluationSystem::DistanceShowFX() const { return distanceShowFX.get(); }

void RaceEvaluationSystem::OnEnable() {
    System::OnEnable();
    GameDataSystem* data = GameDataSystem::Get();
    // From here on the save no longer counts as a first race, which is what lets the next
    // deceleration stage offer its slow-motion prompt.
    if (data) data->IsFirstRace(false);
    UI::UIUtility::CloseForm(UI::BattleForm::UniqueId());
    UI::UIUtility::CloseForm(UI::NO2Form::UniqueId());
    if (Car::CarEntity* car = Level::LevelCarSystem::CurrentPlayerCar()) {
        car->RemoveComponent(Car::CarNO2FX::UniqueId());
        car->RemoveComponent(Car::CarPlayerInput::UniqueId());
        car->RemoveComponent(Car::CarNo2Consumer::UniqueId());
        car->RemoveComponent(Car::CarNO2Accumulator::UniqueId());
    }
    if (GameCamera::LevelCameraEntity* camera = GameCamera::LevelCameraSystem::CurrentCameraEntity();
        camera && !camera->ContainComponent(GameCamera::LevelEvaluationCamera::UniqueId()))
        camera->AddComponent(new GameCamera::LevelEvaluationCamera());
    if (data) data->TotalRoundNum(data->TotalRoundNum() + 1);
    // The level's elements hear that the race is over.
    if (Level::SceneManager* scene = Level::SceneManager::Current()) scene->OnRaceComplete();
    ShowDistanceAsync().Forget();
}

void RaceEvaluationSystem::OnDisable() {
    System::OnDisable();
    // A routine suspended in a wait sees this when it resumes and ends. If the sign is still
    // loading, distanceShowFX is null here and the routine hides the sign itself once it arrives.
    state->alive = false;
    if (RaceDistanceShowEntity* sign = distanceShowFX.get()) Entity::EntityUtility::HideEntity(sign);
    distanceShowFX = nullptr;
}

void RaceEvaluationSystem::PlaceDistanceSign(RaceDistanceShowEntity& sign, const Car::CarEntity& car,
                                             Level::LevelType type, float distance) {
    engine::Transform* signTransform = sign.CachedTransform();
    const engine::Transform* carTransform = car.CachedTransform();
    const math::Vector3 p = carTransform->position();
    math::Vector3 f = carTransform->forward();
    // A car that spun round has its forward vector reversed, so the offset d is applied along the
    // driving direction whichever way the car faces.
    if (f.z < 0.0f) f = -f;
    const engine::Transform* anchor = car.DistanceShowPosition();
    const math::Vector3 anchorLocal = anchor ? anchor->localPosition() : math::Vector3();
    const float d = anchorLocal.z;
    const math::Vector3 anchorWorld = anchor ? anchor->position() : p;
    // Straight down from high above the spot ahead of the car, onto whatever is there.
    physics::RaycastHit hit;
    // The start height counts from world zero, not from the car: the ray runs from about y 1000
    // down to about -19000.
    const math::Vector3 from(p.x + f.x * d, f.y * d + 1000.0f, p.z + f.z * d);
    const bool grounded = physics::Physics::Raycast(from, math::Vector3::down, hit, 20000.0f);
    // When the ray hits nothing, the car's own height and a vertical normal stand in, which leaves
    // the sign untilted.
    const math::Vector3 h = grounded ? hit.point : math::Vector3(from.x, p.y, from.z);
    const math::Vector3 n = grounded ? hit.normal : math::Vector3::up;
    // The angle between straight up and the ground normal, signed around the X axis, becomes the
    // sign's pitch; flat ground gives 0.
    const float angle = math::Vector3::SignedAngle(math::Vector3::up, n, math::Vector3::right);
    const auto* detector = car.GetComponent<Car::CarWaterDetector>(Car::CarWaterDetector::UniqueId());
    const auto tilt = [&] {
        math::Vector3 euler = signTransform->eulerAngles();
        euler.x = angle;
        signTransform->SetEulerAngles(euler);
    };
    // 9.2 m to the side of the road, so the sign does not stand on the car.
    constexpr float kSideOffset = 9.2f;
    switch (type) {
    case Level::LevelType::Water:
        if (detector && detector->InWater()) {
            // A floating car has no ground to align with: the sign goes 1 m above the surface at
            // the anchor's X and Z, without tilt or side offset.
            signTransform->SetPosition({anchorWorld.x, detector->WaterSurfaceHeight() + 1.0f, anchorWorld.z});
        } else {
            // The tilt has to come before the position, because up() below is read from the
            // rotation it sets.
            tilt();
            signTransform->SetPosition(h + math::Vector3::right * kSideOffset +
                                       signTransform->up() * anchorLocal.y);
        }
        break;
    case Level::LevelType::Slope:
        tilt();
        // As on dry ground, plus one unit along the sign's own forward direction, which after the
        // tilt follows the slope.
        signTransform->SetPosition(h + math::Vector3::right * kSideOffset +
                                   signTransform->up() * anchorLocal.y + signTransform->forward());
        break;
    case Level::LevelType::Air:
        // No position or rotation is set on an air level; the text and scale below still apply.
        break;
    }
    // A distance of 123.6 reads "124M"; one that is not finite reads "0M", since it could not be
    // converted to an int.
    if (ui::TextMesh* text = sign.DistanceShowText())
        text->SetText(std::to_string(math::Mathf::RoundToInt(std::isfinite(distance) ? distance : 0.0f)) +
                      "M");
    signTransform->SetLocalScale({2.0f, 2.0f, 2.0f});
}

task::Task<> RaceEvaluationSystem::ShowDistanceAsync() {
    const std::shared_ptr<State> shared = state;
    const Level::SceneManager* scene = Level::SceneManager::Current();
    Car::CarEntity* car = Level::LevelCarSystem::CurrentPlayerCar();
    if (!scene || !car)
        throw std::runtime_error("RaceEvaluationSystem: no player car or no level to evaluate");
    // Whatever is needed from the level is copied into locals before the first wait, so the later
    // steps do not depend on the scene object still existing.
    const Level::LevelType type = scene->LevelType();
    // Taken once, so the sign's text, the reward and the result form agree even if the car still
    // moves.
    const math::Vector3 p = car->CachedTransform()->position();
    const Result measured =
        Measure(type, p.x, p.y, p.z, scene->AccelerationEndPositionZ(), scene->DecelerationAreaLength());
    const float rewardMultiplier = scene->RewardMultiplier();
    const int baseReward = scene->BaseReward();
    if (p.z > scene->RaceEndPositionZ()) {
        // Past the race end: fireworks instead of the sign.
        const Car::FxProperty& fx = car->CarFX();
        if (engine::ParticleSystem* fireworks = fx.VictoryFireWork()) {
            engine::Transform* t = fireworks->transform();
            t->SetPosition(t->position() + math::Vector3::up * 4.5f);
            t->SetRotation(math::Quaternion::identity);
            fireworks->Play();
        }
        Car::FxProperty::StopAll(fx.ExhaustSmoke());
    } else {
        auto show = Entity::EntityUtility::ShowEntityAsync<RaceDistanceShowEntity>(
            RaceDistanceShowEntity::TemplateName, RaceDistanceShowEntity::GroupName);
        RaceDistanceShowEntity* sign = co_await show;
        // The system went away while the sign was loading, so its OnDisable had no sign to hide;
        // it is hidden here.
        if (!shared->alive) {
            if (sign) Entity::EntityUtility::HideEntity(sign);
            co_return;
        }
        distanceShowFX = sign;
        // Fetched again because the car may have been removed or replaced during the wait.
        car = Level::LevelCarSystem::CurrentPlayerCar();
        if (sign && car) PlaceDistanceSign(*sign, *car, type, measured.distance);
    }
    int averageFPS = 0;
    int gameTime = 0;
    if (auto* counter = RaceAverageFPSCounter::Get()) {
        // The average is read while the stopwatch still runs; GetGameTime then stops it, so the
        // pause below does not count as race time.
        averageFPS = counter->GetAvgFPS();
        gameTime = counter->GetGameTime();
    }
    // Real time, so a changed time scale cannot stretch this pause; the later one-second wait
    // follows the scaled game time.
    auto pause = task::Delay(2000, task::DelayType::Realtime);
    co_await pause;
    if (!shared->alive) co_return;
    GameDataSystem* data = GameDataSystem::Get();
    // Without game data the gold level falls back to 1, which gives a gold factor of 1.
    const int reward = Reward(measured.distance, rewardMultiplier, data ? data->GoldLevel() : 1, baseReward);
    lastResult = measured;
    lastReward = reward;

    shared->evaluationFormComplete = false;
    UI::EvaluationForm::OpenParam param;
    param.rewardCoinsNum = reward;
    param.progressPercent = measured.percent;
    param.progressDistance = measured.distance;
    param.averageFPS = averageFPS;
    param.gameTime = gameTime;
    // Captures the shared state and not the system, so the form can call it even after the system
    // has gone.
    param.onComplete = [shared] { shared->evaluationFormComplete = true; };
    auto open = UI::UIUtility::OpenFormAsync(UI::EvaluationForm::UniqueId(), fw::UserData(std::move(param)));
    co_await open;
    // Also ends when the system goes away; otherwise the routine would wait forever for a form
    // that may never complete.
    auto collected = [shared] { return shared->evaluationFormComplete || !shared->alive; };
    co_await task::WaitUntil(collected);
    if (!shared->alive) co_return;
    // The rating window, once per save: after the third finished race.
    UI::AppScoreForm::OpenIfDueAfterRace();

    auto settle = task::Delay(1000, task::DelayType::DeltaTime);
    co_await settle;
    if (!shared->alive) co_return;
    data = GameDataSystem::Get();
    const GameSetting* setting = SettingUtility::GameSetting();
    const int levelsCount = setting ? setting->LevelsCount() : 0;
    const int level = data ? data->PlayerCurrentLevel() : 0;
    auto* flow = GameSystem::LevelMainSystem::Get();
    auto* report = Report::ReportEventSystem::Get();
    // With 30 levels, percent 0.99 on level 12 restarts level 12 and percent 1 moves on to 13,
    // while level 30 restarts even when fully covered.
    if (measured.percent < 1.0f || level == levelsCount) {
        if (report) report->ReportEvaluationFinished(level, reward, data ? data->CoinNum() : 0);
        if (flow) flow->RestartCurrentLevel();
    } else {
        // Raised before the report and before LoadNext, so a won race is reported with the level
        // just reached and a restarted one with the level just driven.
        if (data && level < levelsCount) data->PlayerCurrentLevel(level + 1);
        if (report)
            report->ReportEvaluationFinished(data ? data->PlayerCurrentLevel() : level, reward,
                                             data ? data->CoinNum() : 0);
        if (flow) flow->LoadNext();
    }
    RemoveSelf();
}

} // namespace Game::Race
