#include "game/race/RaceStartHandleSystem.h"

#include "game/camera/LevelCameraEntity.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/car/CarEntity.h"
#include "game/car/GameUtility.h"
#include "game/car/effects/CarBurningTire.h"
#include "game/core/Framework.h"
#include "game/core/SystemEntry.h"
#include "game/data/GameDataSystem.h"
#include "game/entity/OnPlayerTouchDownEventArgs.h"
#include "game/entity/OnRaceStartEventArgs.h"
#include "game/level/LevelCarSystem.h"
#include "game/level/SceneManager.h"
#include "game/race/RaceAccelerationCompleteHandleSystem.h"
#include "game/race/RaceAverageFPSCounter.h"
#include "game/race/RaceDecelerationStageSystem.h"
#include "game/report/ReportEventSystem.h"
#include "game/ui/GameEventSubscription.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/HomeForm.h"
#include "game/ui/forms/HudForms.h"
#include "platform/app/EventComponent.h"
#include "platform/task/WaitUntilAwaiter.h"

namespace Game::Race {

void RaceStartHandleSystem::Subscribe(bool on) {
    UI::SetGameEventSubscription(on, subscribed, GameEvent::OnPlayerTouchDownEventArgs::UniqueId(),
                                 fw::GameEventHandler::Bind<&RaceStartHandleSystem::OnPlayerTouchDown>(this));
}

void RaceStartHandleSystem::OnEnable() {
    System::OnEnable();
    Subscribe(true);
}

void RaceStartHandleSystem::OnDisable() {
    System::OnDisable();
    // Removed before the first touch (a reload from the failure panel): nothing may call it later.
    Subscribe(false);
}

void RaceStartHandleSystem::OnPlayerTouchDown(const void*, fw::GameEventArgs& e) {
    if (started || !GameEvent::OnPlayerTouchDownEventArgs::From(e)) return;
    started = true;
    // Only the first touch starts a race.
    Subscribe(false);
    StartGame().Forget();
    RemoveSelf();
}

task::Task<> RaceStartHandleSystem::StartGame() {
    if (auto* events = Framework::EventComponent())
        events->Fire(nullptr, GameEvent::OnRaceStartEventArgs::Ceate());
    // The level's elements start with the race (the boats set off).
    if (Level::SceneManager* scene = Level::SceneManager::Current()) scene->OnRaceStarted();
    const GameSystem::GameDataSystem* data = GameSystem::GameDataSystem::Get();
    if (auto* report = Report::ReportEventSystem::Get())
        report->ReportLevelStart(data ? data->PlayerCurrentLevel() : 0);
    // Watched from the touch on, before the countdown: a car already at the end goes straight on.
    if (!SystemEntry::ContainSystem(RaceAccelerationCompleteHandleSystem::UniqueId()))
        SystemBase::Create<RaceAccelerationCompleteHandleSystem>();
    UI::UIUtility::CloseForm(UI::HomeForm::UniqueId());
    auto boost = UI::UIUtility::OpenFormAsync(UI::BoostStageForm::UniqueId());
    co_await boost;
    auto battle = UI::UIUtility::OpenFormAsync(UI::BattleForm::UniqueId());
    co_await battle;
    auto countdown = StartBurningTire();
    co_await countdown;
    // A level reloaded during the countdown has cleared this race's stages: its car waits for a new
    // touch and gets nothing from here.
    if (!SystemEntry::ContainSystem(RaceAccelerationCompleteHandleSystem::UniqueId()) &&
        !SystemEntry::ContainSystem(RaceDecelerationStageSystem::UniqueId()))
        co_return;
    Car::GameUtility::AddCarBoostStageComponents(Level::LevelCarSystem::CurrentPlayerCar());
    if (!SystemEntry::ContainSystem(RaceAverageFPSCounter::UniqueId()))
        SystemBase::Create<RaceAverageFPSCounter>();
}

task::Task<> RaceStartHandleSystem::StartBurningTire() {
    auto open = UI::UIUtility::OpenFormAsync<UI::StartCountDownForm>(UI::StartCountDownForm::UniqueId());
    engine::Ref<UI::StartCountDownForm> countDown = co_await open;
    engine::Ref<Car::CarEntity> car = Level::LevelCarSystem::CurrentPlayerCar();
    engine::Ref<GameCamera::LevelCameraEntity> camera = GameCamera::LevelCameraSystem::CurrentCameraEntity();
    // The start camera shakes exactly as long as the countdown plays.
    if (GameCamera::LevelCameraEntity* c = camera.get()) c->SetStartCameraShake(true);
    // The tyres smoke and spin while the car is held on the line.
    if (Car::CarEntity* c = car.get(); c && !c->ContainComponent(Car::CarBurningTire::UniqueId()))
        c->AddComponent(new Car::CarBurningTire());
    auto over = [countDown] { return !countDown || !countDown->IsPlaying(); };
    co_await task::WaitUntil(over);
    if (Car::CarEntity* c = car.get()) c->RemoveComponent(Car::CarBurningTire::UniqueId());
    if (GameCamera::LevelCameraEntity* c = camera.get()) {
        c->SetStartCameraShake(false);
        c->SwitchToVirtualCameraConfig(c->followVirtualCamera);
    }
}

} // namespace Game::Race
