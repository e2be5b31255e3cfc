/*
 * Walks a new player through a first race by reacting to game events, showing overlays on the
 * guide form and freezing time until the player acts. OnEnable subscribes the handlers and
 * OnDisable closes the form and unsubscribes them. Two one-way flags remember which steps are
 * done; nothing here sets them back, so a repeated guide needs a new object. The freeze is the
 * engine's global time scale, so each handler that sets it to 0 relies on a later shift or NO2
 * event to set it back to 1.
 */
#include "game/race/TutorialGuideSystem.h"

#include "game/core/Framework.h"
#include "game/data/GameDataSystem.h"
#include "game/entity/OnEnterShiftingAreaEventArgs.h"
#include "game/entity/OnNO2AmountChangeEventArgs.h"
#include "game/entity/OnPlayerEnterDecelerationArea.h"
#include "game/entity/OnPlayerShiftEventArgs.h"
#include "game/entity/OnRaceStartEventArgs.h"
#include "game/report/ReportEventSystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/HudForms.h"
#include "platform/app/EventComponent.h"
#include "platform/app/GameEventHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace Game::Race {

namespace {

using namespace Game::GameEvent;
using UI::GuideForm;

// Guide stages as the analytics reports name them.
constexpr int kFirstShiftStage = 0;
constexpr int kNo2Stage = 1;

// Takes the overlay as a pointer to a GuideForm getter, so one function serves all hints. With the
// form not open or the overlay absent it does nothing, and the calling handler still carries on
// with its time and report steps.
void SetOverlay(engine::GameObject* (GuideForm::*which)() const, bool on) {
    auto* guide = UI::UIUtility::GetForm<GuideForm>(GuideForm::UniqueId());
    if (!guide) return;
    if (engine::GameObject* overlay = (guide->*which)()) overlay->SetActive(on);
}

void ReportStart(int stage) {
    if (auto* report = Report::ReportEventSystem::Get()) report->ReportEnterTutorialGuideTrigger(stage);
}
void ReportFinish(int stage) {
    if (auto* report = Report::ReportEventSystem::Get()) report->ReportTutorialGuideFinish(stage);
}

} // namespace

void TutorialGuideSystem::OnEnable() {
    SystemBase::OnEnable();
    Subscribe(true);
}

void TutorialGuideSystem::OnDisable() {
    SystemBase::OnDisable();
    available = false;
    UI::UIUtility::CloseForm(GuideForm::UniqueId());
    Subscribe(false);
}

void TutorialGuideSystem::Subscribe(bool on) {
    fw::EventComponent* events = Framework::EventComponent();
    // Leaving before the flag changes means a call made without an event component can be repeated
    // later. A repeated call with the same value stops here too, so no handler is registered
    // twice.
    if (!events || subscribed == on) return;
    subscribed = on;
    struct Entry {
        int id;
        fw::GameEventHandler handler;
    };
    // One table serves both directions: an event added here is subscribed and unsubscribed
    // together.
    const Entry entries[] = {
        {OnPlayerEnterDecelerationArea::UniqueId(),
         fw::GameEventHandler::Bind<&TutorialGuideSystem::OnDecelerationStageEnable>(this)},
        {OnEnterShiftingAreaEventArgs::UniqueId(),
         fw::GameEventHandler::Bind<&TutorialGuideSystem::OnEnterPerfectShiftArea>(this)},
        {OnPlayerShiftEventArgs::UniqueId(),
         fw::GameEventHandler::Bind<&TutorialGuideSystem::OnPlayerShift>(this)},
        {OnNO2AmountChangeEventArgs::UniqueId(),
         fw::GameEventHandler::Bind<&TutorialGuideSystem::OnNO2AmountChange>(this)},
        {OnRaceStartEventArgs::UniqueId(),
         fw::GameEventHandler::Bind<&TutorialGuideSystem::OnRaceStart>(this)},
    };
    for (const Entry& entry : entries) {
        if (on)
            events->Subscribe(entry.id, entry.handler);
        else
            events->Unsubscribe(entry.id, entry.handler);
    }
}

void TutorialGuideSystem::OnRaceStart(const void*, fw::GameEventArgs& e) {
    if (!OnRaceStartEventArgs::From(e)) return;
    SetOverlay(&GuideForm::ShiftBlocker, true);
}

void TutorialGuideSystem::OnEnterPerfectShiftArea(const void*, fw::GameEventArgs& e) {
    auto* area = OnEnterShiftingAreaEventArgs::From(e);
    if (!area || area->shiftType != Car::ShiftType::Perfect || !isFirstShift) return;
    // Cleared before the freeze, so later entries into the perfect window leave time running.
    isFirstShift = false;
    engine::Time::SetTimeScale(0.0f);
    SetOverlay(&GuideForm::ShiftBlocker, false);
    SetOverlay(&GuideForm::FirstShiftGuide, true);
    ReportStart(kFirstShiftStage);
}

void TutorialGuideSystem::OnPlayerShift(const void*, fw::GameEventArgs& e) {
    if (!OnPlayerShiftEventArgs::From(e)) return;
    SetOverlay(&GuideForm::FirstShiftGuide, false);
    if (isFirstShift) {
        // The player shifted before the pointer first reached the perfect window.
        ReportFinish(kFirstShiftStage);
        // The step counts as taken, so a later entry into the perfect window must not freeze time
        // for it.
        isFirstShift = false;
    }
    // Not tied to the flag or the overlay: after a freeze in the perfect window the flag is
    // already false, and time must run again even if the form is gone.
    engine::Time::SetTimeScale(1.0f);
}

void TutorialGuideSystem::OnDecelerationStageEnable(const void*, fw::GameEventArgs& e) {
    if (!OnPlayerEnterDecelerationArea::From(e)) return;
    SetOverlay(&GuideForm::OnEnterDecelerationArea, true);
    ReportStart(kNo2Stage);
    engine::Time::SetTimeScale(0.0f);
}

void TutorialGuideSystem::OnNO2AmountChange(const void*, fw::GameEventArgs& e) {
    if (!OnNO2AmountChangeEventArgs::From(e)) return;
    SetOverlay(&GuideForm::OnEnterDecelerationArea, false);
    // Limits the finish report to one, even if the event reaches this handler again.
    if (isFirstUseNo2) {
        ReportFinish(kNo2Stage);
        isFirstUseNo2 = false;
    }
    // Time is released before the system leaves, since its handlers are what would end a freeze
    // begun here.
    engine::Time::SetTimeScale(1.0f);
    if (auto* data = GameSystem::GameDataSystem::Get()) data->IsFirstRace(false);
    RemoveSelf();
}

} // namespace Game::Race
