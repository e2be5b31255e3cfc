/*
 * Turns what the game shows after each frame into a stage and, race by race, into a finished
 * record. The event handlers open a race and count its shifts, while AfterFrame reads the forms,
 * picks the stage and checks the time limits. Two flags join them: the start event sets `racing`,
 * the first sight of the result form sets `resultSeen`, and a record is closed when both are set
 * and that form is no longer open. AfterFrame has to run once per frame, because it also attaches
 * the handlers and FramesInStage counts its calls. A false return means the wanted races are done
 * or `failure` holds the reason.
 */
#include "app/autoplay/RaceSession.h"

#include "game/car/CarEntity.h"
#include "game/core/Framework.h"
#include "game/data/GameDataSystem.h"
#include "game/entity/OnPlayerShiftEventArgs.h"
#include "game/entity/OnRaceStartEventArgs.h"
#include "game/level/LevelCarSystem.h"
#include "game/race/LevelMainSystem.h"
#include "game/race/ProcedureLaunch.h"
#include "game/race/TutorialGuideSystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/EvaluationForm.h"
#include "game/ui/forms/HomeForm.h"
#include "game/ui/forms/HudForms.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"

#include <cstdio>

namespace app {

namespace {

using Game::UI::UIUtility;

bool Open(int formType) { return UIUtility::IsFormOpened(formType); }

} // namespace

// The text is built in a fixed buffer; snprintf cuts a line longer than 255 characters instead of
// writing past the end.
std::string FormatRace(const RaceRecord& r) {
    char line[256];
    std::snprintf(
        line, sizeof line,
        "race %d level=%d guided=%s upgrades=power:%d,boost:%d,gold:%d shifts=perfect:%d,good:%d,late:%d "
        "distance=%.1fm progress=%.2f reward=%d coins=%d sim=%.2fs frames=%ld",
        r.index, r.level, r.guided ? "yes" : "no", r.power, r.boost, r.gold, r.perfect, r.good, r.late,
        static_cast<double>(r.distance), static_cast<double>(r.progress), r.reward, r.coins,
        r.simulatedSeconds, r.frames);
    return line;
}

const char* RaceSession::StageName(Stage s) {
    switch (s) {
    case Stage::Other:
        return "other";
    case Stage::Home:
        return "home";
    case Stage::Countdown:
        return "countdown";
    case Stage::Gauge:
        return "gauge";
    case Stage::Coasting:
        return "coasting";
    case Stage::Result:
        return "result";
    case Stage::CoinFlight:
        return "coin-flight";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new stage is left without a name.
    return "?";
}

// No handler is attached here, since the framework's event component may not exist yet; AfterFrame
// does it as soon as it can.
RaceSession::RaceSession(int raceCount, double limit) : races(raceCount), raceLimitSeconds(limit) {}

// The handlers are bound to this object, so they must be detached before it goes away.
RaceSession::~RaceSession() { Subscribe(false); }

void RaceSession::Subscribe(bool on) {
    fw::EventComponent* events = Game::Framework::EventComponent();
    // AfterFrame asks for this every frame. Without an event component the flag stays unchanged
    // and the next frame tries again; once attached, further calls do nothing, so a shift is not
    // counted twice.
    if (!events || subscribed == on) return;
    subscribed = on;
    const auto shift = fw::GameEventHandler::Bind<&RaceSession::OnShift>(this);
    const auto start = fw::GameEventHandler::Bind<&RaceSession::OnRaceStart>(this);
    if (on) {
        events->Subscribe(Game::GameEvent::OnPlayerShiftEventArgs::UniqueId(), shift);
        events->Subscribe(Game::GameEvent::OnRaceStartEventArgs::UniqueId(), start);
    } else {
        events->Unsubscribe(Game::GameEvent::OnPlayerShiftEventArgs::UniqueId(), shift);
        events->Unsubscribe(Game::GameEvent::OnRaceStartEventArgs::UniqueId(), start);
    }
}

void RaceSession::OnRaceStart(const void*, fw::GameEventArgs& e) {
    if (!Game::GameEvent::OnRaceStartEventArgs::From(e)) return;
    racing = true;
    // A start event begins a clean record even if a race was under way; the unfinished one is
    // dropped and its number used again. With two races finished the index is 3.
    resultSeen = false;
    current = RaceRecord{};
    current.index = static_cast<int>(finished.size()) + 1;
    const auto* data = Game::GameSystem::GameDataSystem::Get();
    current.level = data ? data->PlayerCurrentLevel() : 0;
    if (data) {
        current.power = data->PowerLevel();
        current.boost = data->BoostLevel();
        current.gold = data->GoldLevel();
    }
    current.guided = Game::Race::TutorialGuideSystem::Get() != nullptr;
    // Both start marks are kept as absolute values and subtracted when the race ends.
    raceStart = engine::Time::realtimeAsDouble();
    raceStartFrame = static_cast<long>(engine::Time::frameCount());
}

void RaceSession::OnShift(const void*, fw::GameEventArgs& e) {
    auto* shift = Game::GameEvent::OnPlayerShiftEventArgs::From(e);
    // Shifts outside a race are ignored, so they can't leak into the next record. NotReady shifts
    // are left out too, so the three counts may add up to less than the number of shift events.
    if (!shift || !racing) return;
    switch (shift->ShiftType) {
    case Game::Car::ShiftType::Perfect:
        ++current.perfect;
        break;
    case Game::Car::ShiftType::Good:
        ++current.good;
        break;
    case Game::Car::ShiftType::Late:
        ++current.late;
        break;
    case Game::Car::ShiftType::NotReady:
        break;
    }
}

// The first frame of a stage has count 0, the next two 1 and 2. Naming the current stage again
// must not reset the count, as AfterFrame does so on nearly every frame.
void RaceSession::SetStage(Stage next) {
    if (next == stage) {
        ++framesInStage;
        return;
    }
    stage = next;
    framesInStage = 0;
}

bool RaceSession::AfterFrame() {
    using Game::ProcedureLaunch;
    // Checked before anything else, so a failed launch ends the session without a look at the
    // level flow or the forms.
    if (ProcedureLaunch::Status() == ProcedureLaunch::LaunchStatus::Failed) {
        failure = "launch failed: " + ProcedureLaunch::FailureMessage();
        return false;
    }
    Subscribe(true);
    if (auto* flow = Game::GameSystem::LevelMainSystem::Get();
        flow && flow->Status() == Game::GameSystem::LevelMainSystem::LoadStatus::Failed) {
        failure = "level load failed: " + flow->FailureMessage();
        return false;
    }

    auto* result = UIUtility::GetForm<Game::UI::EvaluationForm>(Game::UI::EvaluationForm::UniqueId());
    const bool resultOpen = result && Open(Game::UI::EvaluationForm::UniqueId());
    // The result form is tested first, so it decides the stage even when another form is open at
    // the same time.
    if (resultOpen) {
        // The figures are copied once, on the first frame the form is seen; later frames change
        // only the stage.
        if (!resultSeen) {
            resultSeen = true;
            current.distance = result->openParam.progressDistance;
            current.progress = result->openParam.progressPercent;
            current.reward = result->openParam.rewardCoinsNum;
        }
        // A reward button that no longer takes input is read as the reward being collected.
        // Without a button the stage stays Result.
        const bool collecting = result->rewardButton.get() && !result->rewardButton->interactable();
        SetStage(collecting ? Stage::CoinFlight : Stage::Result);
    } else if (racing && resultSeen) {
        // The level flow closed the result: the reward is in and the next load has begun.
        const auto* data = Game::GameSystem::GameDataSystem::Get();
        current.coins = data ? data->CoinNum() : 0;
        // With a start at 12.0 s and the result gone at 43.5 s the record says 31.5 s, time spent
        // on the result form included.
        current.simulatedSeconds = engine::Time::realtimeAsDouble() - raceStart;
        current.frames = static_cast<long>(engine::Time::frameCount()) - raceStartFrame;
        finished.push_back(current);
        racing = false;
        resultSeen = false;
        // The callback comes before the count is tested, so the last race is reported as well. It
        // gets the stored record, not `current`.
        if (onRace) onRace(finished.back());
        // Tested only after a race has been added: with `races` 3 the third record ends the
        // session. The stage then keeps its last value.
        if (static_cast<int>(finished.size()) >= races) return false;
        SetStage(Stage::Other);
    } else if (Open(Game::UI::NO2Form::UniqueId())) {
        SetStage(Stage::Coasting);
    } else if (Open(Game::UI::StartCountDownForm::UniqueId())) {
        SetStage(Stage::Countdown);
    } else if (Open(Game::UI::BoostStageForm::UniqueId())) {
        // These forms are tried in a fixed order and the first open one names the stage. Home
        // counts only between races; with it alone open during a race the stage is Other.
        SetStage(Stage::Gauge);
    } else if (!racing && Open(Game::UI::HomeForm::UniqueId())) {
        SetStage(Stage::Home);
    } else {
        SetStage(Stage::Other);
    }

    if (!racing) {
        // Between races the game must come back to a ready screen that takes the start tap.
        if (idleSince < 0.0) idleSince = engine::Time::realtimeAsDouble();
        // The wait runs from the first idle frame, so it covers the launch before race one as well
        // as the gap after each race. A start event clears it through the else branch below.
        if (engine::Time::realtimeAsDouble() - idleSince > raceLimitSeconds) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "race %d did not start within %.0f s of simulated time (stuck at %s)",
                          static_cast<int>(finished.size()) + 1, raceLimitSeconds, StageName(stage));
            // The message numbers the awaited race from the finished ones, because `current` still
            // holds the race before it.
            failure = text;
            return false;
        }
    } else {
        idleSince = -1.0;
    }
    // The limit covers the whole race up to the collected result, so a result form that never
    // closes also ends here. The car's position and velocity are read only for the message, and a
    // missing car or body leaves the defaults.
    if (racing && engine::Time::realtimeAsDouble() - raceStart > raceLimitSeconds) {
        char text[320];
        math::Vector3 p, v;
        if (Game::Car::CarEntity* car = Game::Level::LevelCarSystem::CurrentPlayerCar()) {
            p = car->CachedTransform()->position();
            if (const physics::Rigidbody* body = car->Rigidbody()) v = body->velocity();
        }
        std::snprintf(text, sizeof text,
                      "race %d did not finish within %.0f s of simulated time (stuck at %s, time scale %.2f, "
                      "car at (%.1f, %.1f, %.1f) moving (%.2f, %.2f, %.2f))",
                      current.index, raceLimitSeconds, StageName(stage),
                      static_cast<double>(engine::Time::timeScale()), static_cast<double>(p.x),
                      static_cast<double>(p.y), static_cast<double>(p.z), static_cast<double>(v.x),
                      static_cast<double>(v.y), static_cast<double>(v.z));
        failure = text;
        return false;
    }
    return true;
}

} // namespace app
