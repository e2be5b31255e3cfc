#include "game/race/RaceDecelerationStageSystem.h"

#include "game/camera/LevelCameraEntity.h"
#include "game/camera/LevelCameraSlowDown.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/car/CarEntity.h"
#include "game/car/components/CarNo2Consumer.h"
#include "game/car/components/CarStageComponents.h"
#include "game/car/damage/CarDamageComponents.h"
#include "game/car/effects/CarShiftFX.h"
#include "game/core/Framework.h"
#include "game/data/GameDataSystem.h"
#include "game/entity/OnNO2AmountChangeEventArgs.h"
#include "game/entity/OnPlayerEnterDecelerationArea.h"
#include "game/level/LevelCarSystem.h"
#include "game/level/SceneManager.h"
#include "game/race/CarDecelerationCompleteHandler.h"
#include "game/track/CarWaterAreaFX.h"
#include "game/track/CarWaterDetector.h"
#include "game/track/TrackStageComponents.h"
#include "game/ui/GameEventSubscription.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/HudForms.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/Time.h"
#include "platform/task/DelayAwaiter.h"
#include "platform/task/WaitUntilAwaiter.h"

namespace Game::Race {

void RaceDecelerationStageSystem::AddCoastingComponents(Car::CarEntity& car) {
    const Level::SceneManager* scene = Level::SceneManager::Current();
    const Level::LevelType type = scene ? scene->LevelType() : Level::LevelType::Water;
    car.AddComponent(new Car::CarNo2Consumer());
    // The camera's focus stops following the acceleration stage's rule.
    car.RemoveComponent(Car::CarFocusTargetUpdater::UniqueId());
    // Trampolines and velocity setters on every level, then a slope level's slope components, or
    // on an air level the air control (else NO2 would do nothing there).
    Car::TrackStageComponents::AddCarDecelerationComponents(&car, type);
    switch (type) {
    case Level::LevelType::Water:
        car.AddComponent(new Car::CarFocusTargetUpdaterWhenInWater());
        car.AddComponent(new Car::CarWaterAreaFX());
        car.AddComponent(new Car::CarWaterDetector());
        break;
    case Level::LevelType::Slope:
    case Level::LevelType::Air:
        break;
    }
    // The shift flashes end with the shifting; the rest check joins, then whatever reacts to
    // collisions on the way.
    car.RemoveComponent(Car::CarShiftFX::UniqueId());
    car.AddComponent(new CarDecelerationCompleteHandler());
    // Dents and dropped parts (undone first on clearing, the parts put back last).
    Car::AddCarDamageComponents(&car);
}

void RaceDecelerationStageSystem::OnEnable() {
    System::OnEnable();
    UI::SetGameEventSubscription(
        true, subscribed, GameEvent::OnNO2AmountChangeEventArgs::UniqueId(),
        fw::GameEventHandler::Bind<&RaceDecelerationStageSystem::OnPlayerUseNO2>(this));
    if (Car::CarEntity* car = Level::LevelCarSystem::CurrentPlayerCar()) AddCoastingComponents(*car);
    // Queued: its handlers (the tutorial) see the car already rebuilt.
    if (auto* events = Framework::EventComponent())
        events->Fire(this, GameEvent::OnPlayerEnterDecelerationArea::Create());
    GameCamera::LevelCameraEntity* camera = GameCamera::LevelCameraSystem::CurrentCameraEntity();
    if (camera) camera->SwitchFollowCamera = true;
    const GameSystem::GameDataSystem* data = GameSystem::GameDataSystem::Get();
    if (data && !data->IsFirstRace()) {
        HoldAsync().Forget();
        WaitSeconds().Forget();
    }
    if (camera && !camera->ContainComponent(GameCamera::LevelCameraSlowDown::UniqueId()))
        camera->AddComponent(new GameCamera::LevelCameraSlowDown());
    UI::UIUtility::OpenForm(UI::NO2Form::UniqueId());
}

void RaceDecelerationStageSystem::OnDisable() {
    System::OnDisable();
    state->alive = false;
    engine::Time::SetTimeScale(1.0f);
    UI::SetGameEventSubscription(
        false, subscribed, GameEvent::OnNO2AmountChangeEventArgs::UniqueId(),
        fw::GameEventHandler::Bind<&RaceDecelerationStageSystem::OnPlayerUseNO2>(this));
}

task::Task<> RaceDecelerationStageSystem::closeFormAsync() {
    co_await task::Delay(HoldPromptMilliseconds, task::DelayType::Realtime);
    UI::UIUtility::CloseForm(UI::HoldForm::UniqueId());
}

task::Task<> RaceDecelerationStageSystem::HoldAsync() {
    // The routine may outlive the stage (a reload during the prompt): it works on the shared state
    // only, and leaves the time scale alone once the stage has gone (its OnDisable restored it).
    const std::shared_ptr<State> shared = state;
    closeFormAsync().Forget();
    auto open = UI::UIUtility::OpenFormAsync(UI::HoldForm::UniqueId());
    co_await open;
    if (!shared->alive) co_return;
    engine::Time::SetTimeScale(SlowMotionTimeScale);
    auto usedOrGone = [shared] { return shared->isUsedNO2 || !shared->alive; };
    co_await task::WaitUntil(usedOrGone);
    if (shared->alive) engine::Time::SetTimeScale(1.0f);
}

task::Task<> RaceDecelerationStageSystem::WaitSeconds() {
    const std::shared_ptr<State> shared = state;
    co_await task::Delay(HoldPromptMilliseconds, task::DelayType::Realtime);
    shared->isUsedNO2 = true;
}

void RaceDecelerationStageSystem::OnPlayerUseNO2(const void*, fw::GameEventArgs&) { state->isUsedNO2 = true; }

} // namespace Game::Race
