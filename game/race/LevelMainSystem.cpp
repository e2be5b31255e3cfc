/*
 * Drives a level from loading to the ready race, and through the next load, replay or retry. The
 * public entry points start coroutines without waiting; each load, restart or retry runs inside
 * Guarded, which turns its outcome into a status and, on failure, a panel. A full load replaces
 * the scene, while a restart keeps it and rebuilds the systems in it. In both, the car is loaded
 * before the camera that follows it, then come the race start and the forms. Routines that outlive
 * the system notice this through the shared `alive` flag.
 */
#include "game/race/LevelMainSystem.h"

#include "game/camera/GameUtility.h"
#include "game/camera/LevelCameraEntity.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/car/CarEntity.h"
#include "game/car/CarPlayerContext.h"
#include "game/car/GameUtility.h"
#include "game/car/components/CarNO2Accumulator.h"
#include "game/car/components/CarPointerControl.h"
#include "game/car/components/CarPointerControl2D.h"
#include "game/car/setting/CarSetting.h"
#include "game/core/Log.h"
#include "game/core/SystemEntry.h"
#include "game/data/GameDataSystem.h"
#include "game/level/LevelCarSystem.h"
#include "game/level/SceneManager.h"
#include "game/level/SceneUtility.h"
#include "game/race/LaunchScene.h"
#include "game/race/RaceAccelerationCompleteHandleSystem.h"
#include "game/race/RaceAverageFPSCounter.h"
#include "game/race/RaceDecelerationStageSystem.h"
#include "game/race/RaceEvaluationSystem.h"
#include "game/race/RaceSkipHandleSystem.h"
#include "game/race/RaceStartHandleSystem.h"
#include "game/race/TutorialGuideSystem.h"
#include "game/report/GameCarPlayerContext.h"
#include "game/report/ReportEventSystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/CoinForm.h"
#include "game/ui/forms/EvaluationForm.h"
#include "game/ui/forms/HomeForm.h"
#include "game/ui/forms/HudForms.h"
#include "game/ui/forms/LoadingForm.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/task/DelayFrameAwaiter.h"
#include "platform/tween/Tween.h"

#include <array>
#include <cmath>
#include <exception>

namespace Game::GameSystem {

namespace {

// The car's view of the player's record, variant and analytics while the level flow runs.
Report::GameCarPlayerContext carContext;

// Every step of the loading form's progress moves there over this long, seconds.
constexpr float kProgressDuration = 0.3f;

// The form can close while a load is still running, so progress for a missing form is dropped. The
// reference is not const, which is why the creep's lambda, holding its own copy, has to be
// mutable.
void Progress(engine::Ref<UI::LoadingForm>& form, int percent) {
    if (UI::LoadingForm* f = form.get()) f->UpdateProgress(percent, kProgressDuration);
}

// A stopwatch of real time (the simulated clock when headless), whole milliseconds.
struct Stopwatch {
    // Taken on construction, so declaring a Stopwatch starts it.
    double start = engine::Time::realtimeAsDouble();
    std::int64_t ElapsedMilliseconds() const {
        const double seconds = engine::Time::realtimeAsDouble() - start;
        // Rounds down and never goes negative: 1.2349 s gives 1234, and a clock that has not moved
        // gives 0.
        return seconds > 0.0 ? static_cast<std::int64_t>(std::floor(seconds * 1000.0)) : 0;
    }
};

} // namespace

// The hooks go in before the load starts, so that whatever the load creates finds them in place.
void LevelMainSystem::OnEnable() {
    System::OnEnable();
    InstallRaceHooks();
    LoadAsync(true).Forget();
}

void LevelMainSystem::OnDisable() {
    System::OnDisable();
    *alive = false;
    // Running routines are not cancelled. They hold their own share of the flag cleared above, so
    // they can still read it after this object is destroyed.
    RemoveRaceHooks();
}

std::string LevelMainSystem::PlayerLevelSceneName() {
    const auto* data = GameDataSystem::Get();
    return "Lv" + std::to_string(data ? data->PlayerCurrentLevel() : 0);
}

void LevelMainSystem::InstallRaceHooks() {
    // Looks the rig up at each call, because every load and restart makes a new camera system. No
    // rig gives null; a rig without its camera gives the rig's own transform.
    carContext.SetLevelCameraSource([]() -> engine::Transform* {
        // The real camera the brain moves, which the 3D pointer turns to face.
        GameCamera::LevelCameraEntity* rig = GameCamera::LevelCameraSystem::CurrentCameraEntity();
        if (!rig) return nullptr;
        engine::Camera* camera = rig->camera.get();
        return camera ? camera->transform() : rig->CachedTransform();
    });
    // carContext has static lifetime, so the installed pointer does not depend on this object.
    Car::CarPlayerContext::Install(&carContext);
    UI::BattleForm::SetSkipAction([] {
        // A second press while the skip is being handled creates nothing.
        if (!SystemEntry::ContainSystem(Race::RaceSkipHandleSystem::UniqueId()))
            SystemBase::Create<Race::RaceSkipHandleSystem>();
    });
    UI::DashForm::SetReadingSource(
        [](UI::DashReading& reading) {
            Car::CarEntity* car = Level::LevelCarSystem::CurrentPlayerCar();
            auto* pointer =
                car ? car->GetComponent<Car::CarPointerControl2D>(Car::CarPointerControl::UniqueId())
                    : nullptr;
            // False means no reading, and `reading` is left as it was. A car without a rigid body
            // still gives a reading, with speed 0.
            if (!pointer) return false;
            reading.pointerAngle = pointer->PointerAngle();
            const physics::Rigidbody* body = car->Rigidbody();
            reading.speed = body ? body->velocity().magnitude() : 0.0f;
            return true;
        },
        [](UI::DashGaugeAngles& angles) {
            Car::CarEntity* car = Level::LevelCarSystem::CurrentPlayerCar();
            if (!car) return false;
            // The angles come from the car's setting, so they need only a car, not its pointer
            // component.
            const Car::Setting::CarSetting& setting = car->CarSetting();
            angles.minShiftAngle = setting.MinShiftAngle();
            angles.perfectShiftAngle = setting.PerfectShiftAngle();
            angles.perfectShiftRange = setting.PerfectShiftRange();
            angles.lateShiftAngle = setting.LateShiftAngle();
            return true;
        });
    UI::NO2Element::SetAmountSource([] {
        Car::CarEntity* car = Level::LevelCarSystem::CurrentPlayerCar();
        auto* store =
            car ? car->GetComponent<Car::CarNO2Accumulator>(Car::CarNO2Accumulator::UniqueId()) : nullptr;
        // Without a car or an accumulator the bar reads 0 instead of failing, as happens between
        // levels.
        return store ? store->NO2AmountPercent() : 0.0f;
    });
}

void LevelMainSystem::RemoveRaceHooks() {
    // Withdraws only our own context; one that something else has installed since then stays.
    if (&Car::CarPlayerContext::Get() == &carContext) Car::CarPlayerContext::Install(nullptr);
    UI::BattleForm::SetSkipAction({});
    UI::DashForm::SetReadingSource({}, {});
    UI::NO2Element::SetAmountSource({});
}

// Passing false makes the load clear the finished race and unload its scene first.
void LevelMainSystem::LoadNext() { LoadAsync(false).Forget(); }

void LevelMainSystem::RestartCurrentLevel() { ReloadRoutine().Forget(); }

task::Task<> LevelMainSystem::LoadAsync(bool isFirstLoad) {
    status = LoadStatus::Loading;
    auto load = Guarded(LoadLevelAsync(isFirstLoad), "level");
    co_await load;
}

task::Task<> LevelMainSystem::RestartAsync() {
    status = LoadStatus::Loading;
    auto restart = Guarded(RestartLevelAsync(), "restart of level");
    co_await restart;
}

// Failures are only noted in the catch block and handled after it, once it is known that the
// system still exists. `what` is kept as a bare pointer across the wait, so callers pass string
// literals.
task::Task<> LevelMainSystem::Guarded(task::Task<> routine, const char* what) {
    const std::shared_ptr<bool> stillHere = alive;
    std::string failure;
    try {
        co_await routine;
    } catch (const std::exception& e) {
        failure = e.what();
        // An empty `failure` means success below, so an exception without a message needs a text
        // of its own.
        if (failure.empty()) failure = "unknown error";
    }
    // Must come before any member is touched: the system may have gone during the wait, and then
    // neither status nor panel is wanted.
    if (!*stillHere) co_return;
    if (failure.empty()) {
        status = LoadStatus::Loaded;
        co_return;
    }
    Failed(std::string(what) + " " + currentLevelName, failure);
}

// The parts join into one line, such as "level Lv3: the scene Lv3 has no SceneManager". The
// loading form is closed here because a routine that threw never reached its own close.
void LevelMainSystem::Failed(const std::string& what, const std::string& reason) {
    status = LoadStatus::Failed;
    failureMessage = what + ": " + reason;
    Log::Error("关卡加载失败: " + failureMessage);
    UI::UIUtility::CloseForm(UI::LoadingForm::UniqueId());
    LaunchFailurePanel::Show(
        failureMessage,
        [] {
            // Asks for the system at the time of the press instead of capturing `this`, since the
            // panel can outlast it.
            if (auto* flow = LevelMainSystem::Get()) flow->RetryAfterFailure();
        },
        LaunchFailurePanel::LevelFailedTitle);
}

void LevelMainSystem::RetryAfterFailure() {
    // Ignores a call in any other state, so a retry cannot start over a load that is running or
    // has succeeded.
    if (status != LoadStatus::Failed) return;
    LaunchFailurePanel::Hide();
    RetryAsync().Forget();
}

task::Task<> LevelMainSystem::RetryAsync() {
    status = LoadStatus::Loading;
    // The clearing runs under the guard too, so a failure there brings the panel back as well.
    auto retry = Guarded(ClearAndLoadAsync(), "level");
    co_await retry;
}

task::Task<> LevelMainSystem::ClearAndLoadAsync() {
    // Clear whatever the failed load built, as far as it got, then load the player's level anew.
    RemoveSystemsWhenRaceComplete();
    // The race clean-up leaves the race start and the home form alone, but a load may have got far
    // enough to create them.
    SystemEntry::RemoveSystem(Race::RaceStartHandleSystem::UniqueId());
    UI::UIUtility::CloseForm(UI::HomeForm::UniqueId());
    // Without a current scene manager there is nothing to unload, for instance when the scene load
    // itself failed.
    if (Level::SceneManager* scene = Level::SceneManager::Current()) {
        scene->OnSceneUnLoad();
        auto unload = Level::SceneUtility::UnloadSceneAsync(currentLevelName);
        co_await unload;
    }
    // True because the clean-up and unload are already done. A failed restart also ends here, so
    // its retry reloads the scene, which a plain restart does not.
    auto load = LoadLevelAsync(true);
    co_await load;
}

task::Task<> LevelMainSystem::LoadLevelAsync(bool isFirstLoad) {
    const std::shared_ptr<bool> stillHere = alive;
    auto openLoading = UI::UIUtility::OpenFormOrWaitingFormOpen<UI::LoadingForm>(UI::LoadingForm::UniqueId());
    engine::Ref<UI::LoadingForm> loading = co_await openLoading;
    // Starts once the loading form is open, so the reported time leaves out that opening but
    // includes a panorama tour.
    const Stopwatch stopwatch;
    if (!isFirstLoad) {
        RemoveSystemsWhenRaceComplete();
        if (Level::SceneManager* scene = Level::SceneManager::Current()) scene->OnSceneUnLoad();
        // currentLevelName still names the old scene here, although the player's level has already
        // advanced. After level 3 this unloads "Lv3", and the name becomes "Lv4" only below.
        auto unload = Level::SceneUtility::UnloadSceneAsync(currentLevelName);
        co_await unload;
    }
    const GameDataSystem* data = GameDataSystem::Get();
    currentLevelName = "Lv" + std::to_string(data ? data->PlayerCurrentLevel() : 0);
    Progress(loading, 10);
    // The scene load reports no progress: the bar creeps from 10 to 50 meanwhile.
    tween::Tween creep = tween::Tweens::Virtual<float>(
        10.0f, 50.0f, 5.0f, [loading](float value) mutable { Progress(loading, static_cast<int>(value)); });
    try {
        auto load = Level::SceneUtility::LoadSceneAsync(currentLevelName, nullptr);
        co_await load;
    } catch (...) {
        // The creep has to stop on failure as well as on success, or it would go on writing its
        // own values to the bar. The rethrow passes the error on to Guarded.
        creep.Kill();
        throw;
    }
    creep.Kill();
    // The system may have gone during the scene load; going on would create the car and camera for
    // a level nobody runs.
    if (!*stillHere) co_return;
    Level::SceneManager* scene = Level::SceneManager::Current();
    if (!scene) throw std::runtime_error("the scene " + currentLevelName + " has no SceneManager");
    scene->OnSceneLoadComplete();
    Progress(loading, 50);

    // The car comes first because LoadCameraAsync reads the current player car to set the camera's
    // target.
    Level::LevelCarSystem* cars = SystemBase::Create<Level::LevelCarSystem>();
    auto carLoad = cars->LoadAsync();
    co_await carLoad;
    Progress(loading, 70);
    auto cameraLoad = LoadCameraAsync(true);
    co_await cameraLoad;
    Progress(loading, 80);
    SystemBase::Create<Race::RaceStartHandleSystem>();
    if (const GameDataSystem* player = GameDataSystem::Get(); player && player->IsFirstRace()) {
        // A retry does not remove the tutorial system, so one from the failed attempt may still be
        // registered.
        if (!SystemEntry::ContainSystem(Race::TutorialGuideSystem::UniqueId()))
            SystemBase::Create<Race::TutorialGuideSystem>();
        auto guide = UI::UIUtility::OpenFormOrWaitingFormOpen(UI::GuideForm::UniqueId());
        co_await guide;
    }
    Progress(loading, 100);
    GameDataSystem* player = GameDataSystem::Get();
    // With no score yet the level is shown in a panorama tour, and the loading form must close
    // first or it would cover it.
    if (player && player->GetHighestScore() == 0) {
        UI::UIUtility::CloseForm(UI::LoadingForm::UniqueId());
        if (auto* cameras = GameCamera::LevelCameraSystem::Get()) {
            auto tour = cameras->ShowPanoramaCamera();
            co_await tour;
        }
    }
    auto forms =
        OpenInTurn({UI::HomeForm::UniqueId(), UI::ControlForm::UniqueId(), UI::CoinForm::UniqueId()});
    co_await forms;
    // After a tour the form is already closed, and this call finds nothing to do.
    UI::UIUtility::CloseForm(UI::LoadingForm::UniqueId());
    ReadyForTheRace(stopwatch.ElapsedMilliseconds());
}

// The array is taken by value so that the coroutine keeps its own copy across the waits. All three
// slots are opened: a list of two would leave 0 in the third, and that would be passed on as a
// form type.
task::Task<> LevelMainSystem::OpenInTurn(std::array<int, 3> formTypes) {
    for (const int formType : formTypes) {
        auto open = UI::UIUtility::OpenFormAsync(formType);
        co_await open;
    }
}

// Called after the forms have opened, so the car and camera get their ready components only when
// the player can see and use the controls.
void LevelMainSystem::ReadyForTheRace(std::int64_t loadingMilliseconds) {
    Car::GameUtility::AddCarReadyComponents(Level::LevelCarSystem::CurrentPlayerCar());
    GameCamera::GameUtility::AddLevelCameraReadyComponents(
        GameCamera::LevelCameraSystem::CurrentCameraEntity());
    lastLoadingMilliseconds = loadingMilliseconds;
    const GameDataSystem* data = GameDataSystem::Get();
    if (auto* report = Report::ReportEventSystem::Get())
        report->ReportLevelLoadingTime(loadingMilliseconds, data ? data->PlayerCurrentLevel() : 0);
}

task::Task<> LevelMainSystem::LoadCameraAsync(bool isFirst) {
    GameCamera::LevelCameraSystem* cameras = SystemBase::Create<GameCamera::LevelCameraSystem>();
    auto load = cameras->LoadAsync(isFirst);
    co_await load;
    // Looked up after the load, when the rig exists. The player car must be loaded by then, since
    // its pointer is stored as it is at this moment.
    if (GameCamera::LevelCameraEntity* camera = GameCamera::LevelCameraSystem::CurrentCameraEntity())
        camera->targetCar = Level::LevelCarSystem::CurrentPlayerCar();
}

// The race is cleared only once the mask has faded in, so the player does not see the car and
// forms vanish. The flag is tested after each wait, before members are used again.
task::Task<> LevelMainSystem::ReloadRoutine() {
    const std::shared_ptr<bool> stillHere = alive;
    auto fade = UI::UIUtility::ShowBlackMaskAsync(0.3f);
    co_await fade;
    if (!*stillHere) co_return;
    RemoveSystemsWhenRaceComplete();
    // Two update frames pass between removing the car and camera systems and creating them again
    // in the restart.
    auto twoFrames = task::DelayFrame(2, task::Timing::Update);
    co_await twoFrames;
    if (!*stillHere) co_return;
    // Not awaited, so the mask starts to lift while the restart is still loading.
    RestartAsync().Forget();
    UI::UIUtility::HideBlackMask(0.3f);
}

// Reuses the loaded scene, telling its manager to reset instead of unloading it, and shows no
// loading form, tutorial or tour. The time measured leaves out the fade.
task::Task<> LevelMainSystem::RestartLevelAsync() {
    const Stopwatch stopwatch;
    if (Level::SceneManager* scene = Level::SceneManager::Current()) scene->OnRaceStartReload();
    Level::LevelCarSystem* cars = SystemBase::Create<Level::LevelCarSystem>();
    auto carLoad = cars->LoadAsync();
    co_await carLoad;
    // False tells the camera system that this is not the first showing of the level; a full load
    // passes true.
    auto cameraLoad = LoadCameraAsync(false);
    co_await cameraLoad;
    SystemBase::Create<Race::RaceStartHandleSystem>();
    // Control before home here, home before control in a fresh load.
    auto forms =
        OpenInTurn({UI::ControlForm::UniqueId(), UI::HomeForm::UniqueId(), UI::CoinForm::UniqueId()});
    co_await forms;
    ReadyForTheRace(stopwatch.ElapsedMilliseconds());
}

// Shared by the next load, the replay and the retry, so it has to cope with a race stopped at any
// stage: a skip during acceleration comes before there is an evaluation to remove.
void LevelMainSystem::RemoveSystemsWhenRaceComplete() {
    SystemEntry::RemoveSystem(Level::LevelCarSystem::UniqueId());
    SystemEntry::RemoveSystem(GameCamera::LevelCameraSystem::UniqueId());
    SystemEntry::RemoveSystem(Race::RaceAccelerationCompleteHandleSystem::UniqueId());
    SystemEntry::RemoveSystem(Race::RaceDecelerationStageSystem::UniqueId());
    SystemEntry::RemoveSystem(Race::RaceEvaluationSystem::UniqueId());
    SystemEntry::RemoveSystem(Race::RaceAverageFPSCounter::UniqueId());
    UI::UIUtility::CloseForm(UI::EvaluationForm::UniqueId());
    UI::UIUtility::CloseForm(UI::CoinForm::UniqueId());
    UI::UIUtility::CloseForm(UI::ControlForm::UniqueId());
}

} // namespace Game::GameSystem
