/*
 * Drives the whole game one fixed-length frame at a time and keeps a text journal of what
 * happened. Launch ends any earlier run, resets the engine, applies the settings, installs input
 * and the task scheduler, then builds the launch scene and steps until start-up has ended. Frames
 * run through Step, and after each one the Recorder compares the registered systems with what it
 * last saw and appends the changes, while form and race events reach the same journal from
 * handlers as they fire. Pointer calls just queue input, so a press has no effect until a frame is
 * stepped.
 */
#include "app/harness/HeadlessGame.h"

#include "game/AssetTypes.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/core/Framework.h"
#include "game/core/SystemEntry.h"
#include "game/data/GameDataSystem.h"
#include "game/entity/OnFormClosedEventArgs.h"
#include "game/entity/OnFormOpenedEventArgs.h"
#include "game/entity/OnPlayerEnterDecelerationArea.h"
#include "game/entity/OnPlayerShiftEventArgs.h"
#include "game/entity/OnRaceStartEventArgs.h"
#include "game/level/LevelCarSystem.h"
#include "game/race/LaunchScene.h"
#include "game/race/LevelMainSystem.h"
#include "game/race/ProcedureLaunch.h"
#include "game/race/RaceAccelerationCompleteHandleSystem.h"
#include "game/race/RaceAverageFPSCounter.h"
#include "game/race/RaceDecelerationStageSystem.h"
#include "game/race/RaceEvaluationSystem.h"
#include "game/race/RaceStartHandleSystem.h"
#include "game/race/TutorialGuideSystem.h"
#include "platform/app/EventComponent.h"
#include "platform/app/TypeName.h"
#include "platform/app/UIFormLogic.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/AssetPath.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/task/Scheduler.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <typeinfo>
#include <utility>

namespace app {

namespace {

const char* ShiftName(Game::Car::ShiftType type) {
    switch (type) {
    case Game::Car::ShiftType::Good:
        return "Good";
    case Game::Car::ShiftType::Late:
        return "Late";
    case Game::Car::ShiftType::Perfect:
        return "Perfect";
    case Game::Car::ShiftType::NotReady:
        return "NotReady";
    }
    // Covers values outside the enumerators; with no default in the switch, compilers can warn
    // when a new one is added.
    return "?";
}

struct WatchedSystem {
    int id;
    const char* name;
};

} // namespace

// Writes the journal: polls the registry for the level and race systems after every frame, and
// listens to the form and race events on the framework's event manager.
class HeadlessGame::Recorder {
public:
    explicit Recorder(std::vector<std::string>& journal) : journal_(journal) {
        using namespace Game;
        // This order is also the order of the journal lines when several systems change in the
        // same frame.
        watched_ = {
            {GameSystem::LevelMainSystem::UniqueId(), "LevelMainSystem"},
            {Level::LevelCarSystem::UniqueId(), "LevelCarSystem"},
            {GameCamera::LevelCameraSystem::UniqueId(), "LevelCameraSystem"},
            {Race::RaceStartHandleSystem::UniqueId(), "RaceStartHandleSystem"},
            {Race::TutorialGuideSystem::UniqueId(), "TutorialGuideSystem"},
            {Race::RaceAccelerationCompleteHandleSystem::UniqueId(), "RaceAccelerationCompleteHandleSystem"},
            {Race::RaceAverageFPSCounter::UniqueId(), "RaceAverageFPSCounter"},
            {Race::RaceDecelerationStageSystem::UniqueId(), "RaceDecelerationStageSystem"},
            {Race::RaceEvaluationSystem::UniqueId(), "RaceEvaluationSystem"},
        };
        // All start as absent, so a system already registered at the first AfterFrame is
        // journalled as "+".
        present_.assign(watched_.size(), false);
    }
    // The handlers are bound to this object's address and have to come off the event manager
    // before it goes.
    ~Recorder() { Subscribe(false); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void AfterFrame() {
        // Retried every frame because the event manager may not exist yet when the Recorder is
        // built. Events fired before the first successful call are not journalled.
        Subscribe(true);
        for (std::size_t i = 0; i < watched_.size(); ++i) {
            const bool now = Game::SystemEntry::ContainSystem(watched_[i].id);
            // Compares end-of-frame states: a system that is added and removed within one frame
            // leaves no line.
            if (now == present_[i]) continue;
            present_[i] = now;
            journal_.push_back((now ? "+" : "-") + std::string(watched_[i].name));
        }
    }

private:
    void Subscribe(bool on) {
        fw::EventComponent* events = Game::Framework::EventComponent();
        // With no event manager yet, subscribed_ stays false and the next frame tries again.
        if (on == subscribed_ || (on && !events)) return;
        // Compares addresses only, since subscribedTo_ may point at a destroyed component by now.
        if (!on && events != subscribedTo_) {
            // The framework went with its scene; its handlers went with it.
            subscribed_ = false;
            return;
        }
        using namespace Game::GameEvent;
        // One list serves both directions, so an event added below is also removed. Unsubscribing
        // binds the handler anew and relies on it comparing equal to the first one.
        const auto apply = [&](int id, const fw::GameEventHandler& handler) {
            if (on)
                events->Subscribe(id, handler);
            else
                events->Unsubscribe(id, handler);
        };
        apply(OnFormOpenedEventArgs::UniqueId(), fw::GameEventHandler::Bind<&Recorder::OnFormOpened>(this));
        apply(OnFormClosedEventArgs::UniqueId(), fw::GameEventHandler::Bind<&Recorder::OnFormClosed>(this));
        apply(OnRaceStartEventArgs::UniqueId(), fw::GameEventHandler::Bind<&Recorder::OnRaceEvent>(this));
        apply(OnPlayerEnterDecelerationArea::UniqueId(),
              fw::GameEventHandler::Bind<&Recorder::OnRaceEvent>(this));
        apply(OnPlayerShiftEventArgs::UniqueId(), fw::GameEventHandler::Bind<&Recorder::OnRaceEvent>(this));
        subscribed_ = on;
        subscribedTo_ = on ? events : nullptr;
    }

    void OnFormOpened(const void*, fw::GameEventArgs& e) {
        auto* opened = Game::GameEvent::OnFormOpenedEventArgs::From(e);
        if (!opened) return;
        std::string name = std::to_string(opened->openedFormType);
        // typeid on the dereferenced pointer gives the form's own class, not UIFormLogic; without
        // a logic object the type number stands in.
        if (fw::UIFormLogic* logic = opened->openedForm.get()) name = fw::TypeName::Short(typeid(*logic));
        // Kept for OnFormClosed, which reads just the type number. If type 7 opened as HomeForm,
        // its closing reads "close HomeForm"; a type not seen opening reads "close 7".
        formNames_[opened->openedFormType] = name;
        journal_.push_back("open " + name);
    }
    void OnFormClosed(const void*, fw::GameEventArgs& e) {
        auto* closed = Game::GameEvent::OnFormClosedEventArgs::From(e);
        if (!closed) return;
        const auto found = formNames_.find(closed->closedFormType);
        journal_.push_back(
            "close " + (found != formNames_.end() ? found->second : std::to_string(closed->closedFormType)));
    }
    void OnRaceEvent(const void*, fw::GameEventArgs& e) {
        // Shift events are picked out first because their line also carries the grade; the others
        // are named by their run-time class.
        if (auto* shift = Game::GameEvent::OnPlayerShiftEventArgs::From(e)) {
            journal_.push_back(std::string("event OnPlayerShiftEventArgs ") + ShiftName(shift->ShiftType));
            return;
        }
        journal_.push_back("event " + fw::TypeName::Short(typeid(e)));
    }

    // Belongs to the HeadlessGame, so the entries outlive the Recorder and can be read after Quit.
    std::vector<std::string>& journal_;
    std::vector<WatchedSystem> watched_;
    // Parallel to watched_: entry i is what the last AfterFrame saw for system i.
    std::vector<bool> present_;
    std::map<int, std::string> formNames_;
    bool subscribed_ = false;
    fw::EventComponent* subscribedTo_ = nullptr;
};

HeadlessGame::HeadlessGame(Settings s) : settings(std::move(s)) {
    if (settings.dataDir.empty()) throw std::invalid_argument("HeadlessGame needs a data folder");
    // Written as a negation so that NaN is refused too; FramesFor divides by this value.
    if (!(settings.frameSeconds > 0.0f))
        throw std::invalid_argument("HeadlessGame needs a frame time above 0");
}

HeadlessGame::~HeadlessGame() { Quit(); }

bool HeadlessGame::Launch(int maxFrames) {
    Quit();
    engine::Runtime::Reset();
    engine::PlayerLoop::SetDrawing(settings.draws);
    engine::Application::SetPersistentDataPath(settings.dataDir);
    if (!settings.contentRoot.empty()) {
        asset::AssetPath::SetRoot(settings.contentRoot);
        // Assets already loaded came from the previous root and must not be served for the new
        // one.
        asset::AssetDatabase::UnloadAll();
    }
    engine::Screen::SetSize(settings.width, settings.height);
    engine::Input::Install();
    task::Scheduler::Install();
    Game::RegisterAssetTypes();
    // Set before the scene is built, so Quit still tears the engine down after a launch that fails
    // or throws.
    running = true;
    // The journal is not cleared here: a second Launch appends to the entries of the first.
    if (settings.journal) recorder = std::make_unique<Recorder>(journal);
    Game::LaunchScene::Create();
    using Status = Game::ProcedureLaunch::LaunchStatus;
    for (int i = 0; i < maxFrames; ++i) {
        Step();
        if (Game::ProcedureLaunch::Status() != Status::Running &&
            Game::ProcedureLaunch::Status() != Status::NotStarted)
            break;
    }
    // Also false when maxFrames ran out with start-up still under way. Either way the game counts
    // as running until Quit.
    return Game::ProcedureLaunch::Status() == Status::Finished;
}

void HeadlessGame::EditSave(const std::function<void(Game::GameSystem::GameDataSystem&)>& edit) {
    if (!Launch())
        throw std::runtime_error("HeadlessGame: launch failed: " + Game::ProcedureLaunch::FailureMessage());
    if (auto* data = Game::GameSystem::GameDataSystem::Get()) edit(*data);
    Quit();
    // Keeps this preparatory run out of the journal, and drops any earlier entries with it.
    journal.clear();
}

void HeadlessGame::Quit() {
    if (!running) return;
    running = false;
    // The launch scene goes away as when the game is closed: every system is disabled on the way
    // (the player data is written then), and requests still under way are given back.
    recorder.reset();
    // Comes after the Recorder is gone, so that its destructor can unsubscribe from a live event
    // manager. The teardown therefore adds no "-" lines.
    engine::Runtime::Reset();
}

void HeadlessGame::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine::PlayerLoop::RunFrame(settings.frameSeconds);
        if (recorder) recorder->AfterFrame();
    }
}

bool HeadlessGame::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
    }
    // Tests the state left by the last frame: with maxFrames 2 the order is test, step, test,
    // step, test.
    return done();
}

int HeadlessGame::FramesFor(float seconds) const {
    // The small slack absorbs float error before rounding up: 3.15 s at 1/60 s is 189 frames even
    // if the division lands just above 189, while 0.01 s (0.6 frames) still gives 1.
    return static_cast<int>(std::ceil(seconds / settings.frameSeconds - 1e-4f));
}

math::Vector2 HeadlessGame::ScreenCentre() const {
    return {static_cast<float>(settings.width) * 0.5f, static_cast<float>(settings.height) * 0.5f};
}

void HeadlessGame::PointerDown(int pointerId) { PointerDown(pointerId, ScreenCentre()); }
void HeadlessGame::PointerDown(int pointerId, math::Vector2 position) {
    engine::Input::Queue({engine::PointerEventType::Down, pointerId, position});
}
void HeadlessGame::PointerUp(int pointerId) { PointerUp(pointerId, ScreenCentre()); }
void HeadlessGame::PointerUp(int pointerId, math::Vector2 position) {
    engine::Input::Queue({engine::PointerEventType::Up, pointerId, position});
}

void HeadlessGame::Tap(int pointerId) {
    PointerDown(pointerId);
    // Puts the press and the release in separate frames, so code that polls for a held pointer
    // sees it down.
    Step();
    PointerUp(pointerId);
    Step();
}

bool HeadlessGame::ScreenPositionOf(const engine::GameObject* uiObject, math::Vector2& position) {
    if (!uiObject) return false;
    const auto* rect = uiObject->GetComponent<ui::RectTransform>();
    const ui::Canvas* canvas = uiObject->GetComponentInParent<ui::Canvas>(true);
    if (!rect || !canvas) return false;
    // A nested canvas is drawn by its root, whose render mode and camera decide the mapping to the
    // screen.
    canvas = canvas->rootCanvas();
    // Pending layout has to be applied first, or the corners could be those of an earlier layout.
    ui::Canvas::ForceUpdateCanvases();
    math::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre even for a rotated
    // rectangle: (100, 200) and (300, 260) give (200, 230).
    const math::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    const engine::Camera* camera =
        canvas->renderMode() == ui::RenderMode::ScreenSpaceOverlay ? nullptr : canvas->worldCamera();
    // Without a camera, world coordinates are taken as screen pixels, as they are on an overlay
    // canvas.
    const math::Vector3 screen = camera ? camera->WorldToScreenPoint(centre) : centre;
    position = {screen.x, screen.y};
    return true;
}

bool HeadlessGame::TapOn(const engine::GameObject* uiObject, int pointerId) {
    math::Vector2 at;
    // Measured once, before the press: the release goes to the same point even if the object moves
    // in between.
    if (!ScreenPositionOf(uiObject, at)) return false;
    PointerDown(pointerId, at);
    Step();
    PointerUp(pointerId, at);
    Step();
    return true;
}

std::vector<std::string> HeadlessGame::JournalOf(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& line : journal)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

long HeadlessGame::Frame() const { return static_cast<long>(engine::Time::frameCount()); }

} // namespace app
