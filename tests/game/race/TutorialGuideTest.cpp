/*
 * Runs the first-race guide by firing the game's own events and watching what it changes: the
 * overlays on its form, the global time scale, the first-race flag and the reported guide steps.
 * The fixture prepares the player data, reporting and an opened form before it creates the guide.
 * From then on each event is queued and delivered by one frame, so a case can check the outcome
 * right after the call. Reports are read back from the file that the attribution SDK writes.
 */
#include "game/data/GameDataSystem.h"
#include "game/data/setting/ReportSetting.h"
#include "game/data/setting/SettingUtility.h"
#include "game/entity/OnEnterShiftingAreaEventArgs.h"
#include "game/entity/OnNO2AmountChangeEventArgs.h"
#include "game/entity/OnPlayerEnterDecelerationArea.h"
#include "game/entity/OnPlayerShiftEventArgs.h"
#include "game/entity/OnRaceStartEventArgs.h"
#include "game/race/TutorialGuideSystem.h"
#include "game/report/ReportEventName.h"
#include "game/report/ReportEventSystem.h"
#include "game/ui/forms/HudForms.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "platform/sdk/AttributionSdk.h"
#include "tests/game/data/ScratchFolder.h"
#include "tests/game/ui/UIFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

using Game::Car::ShiftType;
using Game::GameSystem::GameDataSystem;
using Game::Race::TutorialGuideSystem;
using Game::UI::GuideForm;
using Game::UI::UIUtility;
namespace GameEvent = Game::GameEvent;
namespace N = Game::Report;

// A fresh player, the guide form open with its three overlays, the reporting system writing to a
// scratch folder and the guide created as the level flow creates it.
class TutorialGuideTest : public GameTest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        engine::Application::SetPersistentDataPath(folder.path());
        // A default setting object stands in for the asset, and it is set before the reporting
        // system is created.
        Game::SettingUtility::SetReportSetting(std::make_shared<Game::Report::ReportSetting>());
        data = Game::SystemBase::Create<GameDataSystem>(folder.File("save.dat"), std::vector<std::uint8_t>{});
        Game::SystemBase::Create<Game::Report::ReportEventSystem>();
        // Points to the template for now. The overlays have to be attached before the form is
        // opened, and the pointer is then replaced by the form that the UI system returns.
        guide = AddTemplate<GuideForm>("GuideForm");
        for (auto* overlay :
             {&guide->shiftBlocker, &guide->firstShiftGuide, &guide->onEnterDecelerationArea}) {
            auto* object = engine::GameObject::Create("Overlay", guide->transform());
            // Hidden at first, so an overlay found active later was shown by the guide.
            object->SetActive(false);
            *overlay = object;
        }
        UIUtility::OpenForm(GuideForm::UniqueId());
        // Completes the pending form load; the frame after it lets the UI finish opening the form.
        loader.Finish();
        RunFrame();
        guide = UIUtility::GetForm<GuideForm>(GuideForm::UniqueId());
        ASSERT_NE(guide, nullptr);
        // The guide is for a first race, so the cases would mean nothing with a player who has
        // already raced.
        ASSERT_TRUE(data->IsFirstRace());
        tutorial = Game::SystemBase::Create<TutorialGuideSystem>();
    }
    void TearDown() override {
        // A case that fails halfway can leave time frozen, and the scale is global: a value of 0
        // would carry over into the next test.
        engine::Time::SetTimeScale(1.0f);
        Game::SettingUtility::SetReportSetting(nullptr);
        UIFixture::TearDown();
    }

    // Fires the event as the game does (queued) and lets the framework deliver it.
    void Deliver(fw::GameEventArgs* e) {
        events->Fire(this, e);
        RunFrame();
    }
    void EnterArea(ShiftType type) { Deliver(GameEvent::OnEnterShiftingAreaEventArgs::Create(type)); }
    void Shift(ShiftType type) { Deliver(GameEvent::OnPlayerShiftEventArgs::Create(0, type, 0)); }
    void No2(float percent) { Deliver(GameEvent::OnNO2AmountChangeEventArgs::Create(percent)); }

    bool On(engine::GameObject* overlay) const { return overlay->activeSelf(); }

    // The guide events reported so far: "start 0", "end 1", ...
    std::vector<std::string> GuideReports() const {
        // Reads one JSON event per line, in the order written, and keeps the guide's start and end
        // events. A file that does not exist yet gives an empty list. Each line needs a name and a
        // "Stage" parameter, since at() throws when a key is missing, even for events that would
        // be skipped.
        std::vector<std::string> out;
        std::ifstream in(folder.File(sdk::AttributionSdk::FileName));
        for (std::string line; std::getline(in, line);) {
            auto event = nlohmann::json::parse(line);
            const std::string name = event.at("name");
            const std::string stage = event.at("parameters").at("Stage");
            if (name == N::ReportEventName::GuideStart) out.push_back("start " + stage);
            if (name == N::ReportEventName::GuideEnd) out.push_back("end " + stage);
        }
        return out;
    }

    GameTest::ScratchFolder folder;
    GameDataSystem* data = nullptr;
    GuideForm* guide = nullptr;
    // Good only while the guide exists. It removes itself when it ends, so the check after that
    // asks TutorialGuideSystem::Get() instead.
    TutorialGuideSystem* tutorial = nullptr;
};

TEST_F(TutorialGuideTest, AFirstRaceFreezesAtThePerfectWindowAndTheShiftEndsTheGuide) {
    Deliver(GameEvent::OnRaceStartEventArgs::Ceate());
    EXPECT_TRUE(On(guide->ShiftBlocker()));

    // Entering the other windows does nothing.
    EnterArea(ShiftType::NotReady);
    EnterArea(ShiftType::Good);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(tutorial->IsFirstShift());

    EnterArea(ShiftType::Perfect);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(On(guide->ShiftBlocker()));
    EXPECT_TRUE(On(guide->FirstShiftGuide()));
    EXPECT_FALSE(tutorial->IsFirstShift());

    // Frozen, events still arrive; a second entry does nothing.
    Deliver(GameEvent::OnEnterShiftingAreaEventArgs::Create(ShiftType::Perfect));
    // Still a single entry after two perfect entries: a repeated step would have added a second
    // "start 0".
    EXPECT_EQ(GuideReports(), std::vector<std::string>{"start 0"});

    Shift(ShiftType::Perfect);
    EXPECT_FALSE(On(guide->FirstShiftGuide()));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(data->IsFirstRace()) << "the shift's NO2 refill ends the first race, not the shift";

    // The shift has already released the time; this event is what ends the first race and the
    // guide. The reports go from "start 0" to "end 1" with no "end 0", because here the shift was
    // made from the frozen step.
    No2(0.2f);
    EXPECT_FALSE(data->IsFirstRace());
    EXPECT_EQ(GuideReports(), (std::vector<std::string>{"start 0", "end 1"}));
    RunFrame(); // the registry lets the removed system go
    EXPECT_EQ(TutorialGuideSystem::Get(), nullptr);
    EXPECT_FALSE(UIUtility::IsFormOpened(GuideForm::UniqueId())) << "the guide closes its form";

    // Unsubscribed: later events change nothing.
    EnterArea(ShiftType::Perfect);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// The other path through the first step: the player shifts before the guide had a chance to freeze
// the race, so "end 0" appears with no "start 0" before it.
TEST_F(TutorialGuideTest, AShiftBeforeThePerfectWindowReportsTheFirstStepFinishedOnce) {
    Shift(ShiftType::Late);
    EXPECT_FALSE(tutorial->IsFirstShift());
    EnterArea(ShiftType::Perfect);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "the first-shift step has passed";
    // A second shift must not report the step again; the list would otherwise hold "end 0" twice.
    Shift(ShiftType::Good);
    EXPECT_EQ(GuideReports(), std::vector<std::string>{"end 0"});
}

TEST_F(TutorialGuideTest, TheDecelerationStepFreezesUntilNo2IsUsed) {
    // Sent without any shift before it, which shows that this step does not wait for the first
    // one.
    Deliver(GameEvent::OnPlayerEnterDecelerationArea::Create());
    EXPECT_TRUE(On(guide->OnEnterDecelerationArea()));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    // The amount is still high at 0.9, while the first case used 0.2; both end the first race, so
    // the tank need not be nearly empty.
    No2(0.9f);
    EXPECT_FALSE(On(guide->OnEnterDecelerationArea()));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(data->IsFirstRace());
    EXPECT_EQ(GuideReports(), (std::vector<std::string>{"start 1", "end 1"}));
}

} // namespace
