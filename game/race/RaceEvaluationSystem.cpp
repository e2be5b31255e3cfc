#include "game/race/RaceEvaluationSystem.h"

#include "game/car/CarEntity.h"
#include "game/car/components/CarNO2Accumulator.h"
#include "game/car/components/CarNo2Consumer.h"
#include "game/car/components/CarPlayerInput.h"
#include "game/data/GameDataSystem.h"
#include "game/data/setting/GameSetting.h"
#include "game/data/setting/SettingUtility.h"
#include "game/level/LevelCarSystem.h"
#include "game/level/SceneManager.h"
#include "game/race/LevelMainSystem.h"
#include "game/race/RaceAverageFPSCounter.h"
#include "game/report/ReportEventSystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/AppScoreForm.h"
#include "game/ui/forms/HudForms.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/task/DelayAwaiter.h"
#include "platform/task/WaitUntilAwaiter.h"

#include <cmath>

namespace Game::Race {

using GameSystem::GameDataSystem;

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
        r.distance = z - accelerationEndZ;
        r.percent = 1.0f;
        return r;
    default:
        return r;
    }
    if (decelerationAreaLength > 0.0f)
        r.percent = r.distance / decelerationAreaLength;
    else
        // No area to cover: dividing would give NaN (or infinity), which neither shows the next-level
        // button nor unlocks the level.
        r.percent = r.distance >= 0.0f ? 1.0f : 0.0f;
    return r;
}

int RaceEvaluationSystem::Reward(float distance, float rewardMultiplier, int goldLevel, int baseReward) {
    // The gold factor steps every ten levels: 1 for levels 1 to 9, 2 for 10 to 19, ...
    const int goldFactor = 1 + goldLevel / 10;
    const float coins = distance * rewardMultiplier * static_cast<float>(goldFactor);
    // A broken measurement (a car that fell to NaN or beyond the int range) earns the base reward
    // only instead of an undefined conversion.
    if (!std::isfinite(coins) || std::fabs(coins) > 1.0e9f) return baseReward;
    return math::Mathf::RoundToInt(coins) + baseReward;
}

void RaceEvaluationSystem::OnEnable() {
    System::OnEnable();
    GameDataSystem* data = GameDataSystem::Get();
    if (data) data->IsFirstRace(false);
    UI::UIUtility::CloseForm(UI::BattleForm::UniqueId());
    UI::UIUtility::CloseForm(UI::NO2Form::UniqueId());
    if (Car::CarEntity* car = Level::LevelCarSystem::CurrentPlayerCar()) {
        /*CARFX: remove CarNO2FX*/
        car->RemoveComponent(Car::CarPlayerInput::UniqueId());
        car->RemoveComponent(Car::CarNo2Consumer::UniqueId());
        car->RemoveComponent(Car::CarNO2Accumulator::UniqueId());
    }
    /*CAMERA: LevelEvaluationCamera*/
    if (data) data->TotalRoundNum(data->TotalRoundNum() + 1);
    // The level's elements hear that the race is over.
    if (Level::SceneManager* scene = Level::SceneManager::Current()) scene->OnRaceComplete();
    ShowDistanceAsync().Forget();
}

void RaceEvaluationSystem::OnDisable() {
    System::OnDisable();
    state->alive = false;
    /*EVALUI: hide the distance sign*/
}

task::Task<> RaceEvaluationSystem::ShowDistanceAsync() {
    const std::shared_ptr<State> shared = state;
    const Level::SceneManager* scene = Level::SceneManager::Current();
    Car::CarEntity* car = Level::LevelCarSystem::CurrentPlayerCar();
    if (!scene || !car) co_return;
    const math::Vector3 p = car->CachedTransform()->position();
    const Result measured = Measure(scene->LevelType(), p.x, p.y, p.z, scene->AccelerationEndPositionZ(),
                                    scene->DecelerationAreaLength());
    const int rewardMultiplierBase = scene->BaseReward();
    const float rewardMultiplier = scene->RewardMultiplier();
    /*EVALUI: distance sign or fireworks*/
    int averageFPS = 0;
    int gameTime = 0;
    if (auto* counter = RaceAverageFPSCounter::Get()) {
        averageFPS = counter->GetAvgFPS();
        gameTime = counter->GetGameTime();
    }
    co_await task::Delay(2000, task::DelayType::Realtime);
    if (!shared->alive) co_return;
    GameDataSystem* data = GameDataSystem::Get();
    const int reward =
        Reward(measured.distance, rewardMultiplier, data ? data->GoldLevel() : 1, rewardMultiplierBase);
    (void)averageFPS;
    (void)gameTime;
    (void)reward;
    /*EVALUI: open the result form, wait for its completion*/
}

} // namespace Game::Race
