/*
 * Runs the home, race and coin UI against real game data and checks both what is shown and what is
 * stored. The fixture fills small upgrade tables and creates a data system that saves into a
 * scratch folder; controls are built in code and opened through UIUtility or by calling OnInit and
 * OnOpen directly. Data and controls are linked by events: some arrive within the call, others
 * with the next frame, so the number of frames between two lines matters. The tables, reading
 * source, time scale, skip action and report setting are shared by the whole program, and the
 * tests put them back when they end.
 */
#include "game/data/GameDataSystem.h"
#include "game/data/setting/ReportSetting.h"
#include "game/data/setting/SettingUtility.h"
#include "game/data/table/BoostUpgradeTable.h"
#include "game/data/table/GoldUpgradeTable.h"
#include "game/data/table/PowerUpgradeTable.h"
#include "game/entity/OnEnterShiftingAreaEventArgs.h"
#include "game/entity/OnPlayerShiftEventArgs.h"
#include "game/entity/OnPlayerTouchDownEventArgs.h"
#include "game/entity/OnPlayerTouchUpEventArgs.h"
#include "game/report/ReportEventSystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/CoinForm.h"
#include "game/ui/forms/HomeForm.h"
#include "game/ui/forms/HudForms.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventData.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/game/data/ScratchFolder.h"
#include "tests/game/data/TableBytes.h"
#include "tests/game/ui/UIFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include <string>
#include <vector>

namespace {

using Game::Car::ShiftType;
using Game::GameSystem::GameDataSystem;
using Game::UI::UIUtility;
namespace GameEvent = Game::GameEvent;

class HudAndHomeFormsTest : public GameTest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // Prices are id * 10: level 10 of Power costs 100; Power ends at level 11, Boost and Gold at 3.
        Table::PowerUpgradeTable::Parse(GameTest::PowerBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        Table::BoostUpgradeTable::Parse(GameTest::ThreeColumnBytes({1, 2, 3}));
        Table::GoldUpgradeTable::Parse(GameTest::ThreeColumnBytes({1, 2, 3}));
        // The tables are parsed by now, so a button created later finds its prices and the top
        // level.
        data = Game::SystemBase::Create<GameDataSystem>(folder.File("save.dat"), std::vector<std::uint8_t>{});
    }
    void TearDown() override {
        // A dash test installs a source that captures one of its local variables by reference, so
        // the source must not outlive that test.
        Game::UI::DashForm::SetReadingSource({}, {});
        Table::PowerUpgradeTable::Clear();
        Table::BoostUpgradeTable::Clear();
        Table::GoldUpgradeTable::Clear();
        UIFixture::TearDown();
    }

    template <class T>
    T* Child(engine::Transform* parent, const std::string& name) {
        return engine::GameObject::Create(name, parent)->AddComponent<T>();
    }

    // Builds a button without a form, so this method makes the lifecycle calls itself. The type
    // and the child references have to be set before them, because OnOpen already shows the price,
    // level and mask for that type.
    Game::UI::UpgradeButton* MakeButton(Game::UpgradeType type) {
        auto* object = engine::GameObject::Create("Upgrade", launch);
        auto* b = object->AddComponent<Game::UI::UpgradeButton>();
        b->upgradeType = type;
        b->upgradeButton = Child<ui::Button>(object->transform(), "Button");
        b->upgradeCost = Child<ui::Text>(object->transform(), "Cost");
        b->levelShow = Child<ui::Text>(object->transform(), "Level");
        b->blackMask = Child<ui::Image>(object->transform(), "Mask");
        b->OnInit({});
        b->OnOpen({});
        return b;
    }

    // Runs frames of the fixture's fixed time until `seconds` have passed.
    void RunFor(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame count. Without it a quotient such
        // as 17.99 would be cut to 17 and the run would end one frame early. A time shorter than
        // half a frame runs none.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i)
            RunFrame();
    }

    GameTest::ScratchFolder folder;
    // Set in SetUp and not deleted by this class.
    GameDataSystem* data = nullptr;
};

TEST_F(HudAndHomeFormsTest, UpgradePurchasePaysOnlyForALevelThatExists) {
    struct Case {
        const char* name;
        int coins, level;
        int coinsAfter, levelAfter;
        bool maskedBefore;
        const char* costShown;
    };
    // Having exactly the price is enough: at level 10 the cost is 100, so 100 coins become 0 and
    // the level 11. With 99 nothing changes.
    const Case cases[] = {
        {"exactly the price", 100, 10, 0, 11, false, "100"},
        {"one coin short", 99, 10, 99, 10, true, "100"},
        // The last row has a price on it, but there is no level above it to buy.
        {"top level", 500, 11, 500, 11, true, "MAX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Coins and level are set before the button is made, since it reads them as it opens.
        data->CoinNum(c.coins);
        data->PowerLevel(c.level);
        auto* button = MakeButton(Game::UpgradeType::Power);
        EXPECT_EQ(button->blackMask->enabled(), c.maskedBefore);
        EXPECT_EQ(button->upgradeCost->text(), c.costShown);
        EXPECT_EQ(button->levelShow->text(), "LEVEL " + std::to_string(c.level));
        // The click is sent even when the mask is on, so the refusal has to come from the purchase
        // itself and not from the mask covering the button.
        button->upgradeButton->onClick.Invoke();
        EXPECT_EQ(data->CoinNum(), c.coinsAfter);
        EXPECT_EQ(data->PowerLevel(), c.levelAfter);
        // Closed here so that this button takes no part in the next case.
        button->OnClose();
    }
}

TEST_F(HudAndHomeFormsTest, APurchaseRefreshesTheMaskOfEveryOpenButton) {
    data->CoinNum(35);
    data->PowerLevel(1);
    data->BoostLevel(2); // costs 20
    auto* power = MakeButton(Game::UpgradeType::Power);
    auto* boost = MakeButton(Game::UpgradeType::Boost);
    EXPECT_FALSE(boost->blackMask->enabled());
    power->upgradeButton->onClick.Invoke(); // pays 10: 25 left
    EXPECT_EQ(data->CoinNum(), 25);
    EXPECT_EQ(power->levelShow->text(), "LEVEL 2");
    // With 25 coins Boost would still be affordable at 20, and its mask would stay off whether or
    // not the event arrived. Only a count below 20 makes the refresh visible.
    data->CoinNum(15); // the upgrade event is delivered next frame, with fewer coins than Boost costs
    RunFrame();
    EXPECT_TRUE(boost->blackMask->enabled());
    // The masked button refuses the click, so neither coins nor level change.
    boost->upgradeButton->onClick.Invoke();
    EXPECT_EQ(data->CoinNum(), 15);
    EXPECT_EQ(data->BoostLevel(), 2);
}

TEST_F(HudAndHomeFormsTest, HomeFormHidesTheUpgradeButtonsOnTheFirstRace) {
    auto* logic = AddTemplate<Game::UI::HomeForm>("HomeForm");
    auto* button = Child<Game::UI::UpgradeButton>(logic->transform(), "Power");
    // The same button goes into both lists: the form hides what is in upgradeButtons, while
    // allStaticElements makes it an element of the form.
    logic->upgradeButtons.emplace_back(button);
    logic->allStaticElements.emplace_back(button);
    // The first race comes first on purpose: the second pass then has to show a button that the
    // first one hid, not merely leave it visible.
    for (bool first : {true, false}) {
        SCOPED_TRACE(first ? "first race" : "later race");
        data->IsFirstRace(first);
        UIUtility::OpenForm(Game::UI::HomeForm::UniqueId());
        loader.Finish();
        RunFrame();
        auto* form = UIUtility::GetForm<Game::UI::HomeForm>(Game::UI::HomeForm::UniqueId());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->upgradeButtons[0]->gameObject()->activeSelf(), !first);
        UIUtility::CloseForm(Game::UI::HomeForm::UniqueId());
        RunFrame();
    }
}

TEST_F(HudAndHomeFormsTest, TouchAreaTurnsEveryPointerDownAndUpIntoGameEvents) {
    auto* logic = AddTemplate<Game::UI::ControlForm>("ControlForm");
    logic->touchAreaRectTransform = engine::GameObject::Create("TouchArea", logic->transform())->transform();
    std::vector<std::string> got;
    struct Sink {
        // A local class cannot use the variables of the function around it, so the sink carries a
        // pointer to the list.
        std::vector<std::string>* got;
        void Down(const void*, fw::GameEventArgs& e) {
            auto* d = GameEvent::OnPlayerTouchDownEventArgs::From(e);
            got->push_back("down " + std::to_string(d->pointerEventData->pointerId));
        }
        void Up(const void*, fw::GameEventArgs& e) {
            auto* u = GameEvent::OnPlayerTouchUpEventArgs::From(e);
            got->push_back("up " + std::to_string(u->pointerEventData->pointerId));
        }
    } sink{&got};
    events->Subscribe(GameEvent::OnPlayerTouchDownEventArgs::UniqueId(),
                      fw::GameEventHandler::Bind<&Sink::Down>(&sink));
    events->Subscribe(GameEvent::OnPlayerTouchUpEventArgs::UniqueId(),
                      fw::GameEventHandler::Bind<&Sink::Up>(&sink));
    UIUtility::OpenForm(Game::UI::ControlForm::UniqueId());
    loader.Finish();
    RunFrame();
    auto* form = UIUtility::GetForm<Game::UI::ControlForm>(Game::UI::ControlForm::UniqueId());
    ASSERT_NE(form, nullptr);
    auto* trigger = form->touchAreaRectTransform->gameObject()->GetComponent<ui::EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    // The two presses overlap, and both pointers are down before either is released. Each press
    // and release must still give its own event with its own id.
    ui::PointerEventData first, second;
    first.pointerId = 1;
    second.pointerId = 2;
    trigger->OnPointerDown(first);
    trigger->OnPointerDown(second);
    trigger->OnPointerUp(first);
    trigger->OnPointerUp(second);
    // No frame has run since the triggers were called, so the events have to reach the sink within
    // those calls.
    EXPECT_EQ(got, (std::vector<std::string>{"down 1", "down 2", "up 1", "up 2"}));
    // The sink lives on the stack, so both handlers are removed before it goes away. Binding the
    // same function to the same object again is what identifies the handler.
    events->Unsubscribe(GameEvent::OnPlayerTouchDownEventArgs::UniqueId(),
                        fw::GameEventHandler::Bind<&Sink::Down>(&sink));
    events->Unsubscribe(GameEvent::OnPlayerTouchUpEventArgs::UniqueId(),
                        fw::GameEventHandler::Bind<&Sink::Up>(&sink));
}

TEST_F(HudAndHomeFormsTest, CountDownClosesItselfAfter3150MillisecondsOfUnscaledTime) {
    AddTemplate<Game::UI::StartCountDownForm>("StartCountDownForm");
    engine::Time::SetTimeScale(0.25f); // slow motion must not stretch the count-down
    UIUtility::OpenForm(Game::UI::StartCountDownForm::UniqueId());
    loader.Finish();
    RunFrame();
    auto* form = UIUtility::GetForm<Game::UI::StartCountDownForm>(Game::UI::StartCountDownForm::UniqueId());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->IsPlaying());
    // 3.1 s and then 0.1 s more enclose the 3.15 s limit: still playing at 3.1, closed by 3.2. At
    // a time scale of 0.25 only 0.8 s of game time pass meanwhile, so a count-down on scaled time
    // would still be running.
    RunFor(3.1f);
    EXPECT_TRUE(form->IsPlaying());
    EXPECT_TRUE(UIUtility::IsFormOpened(Game::UI::StartCountDownForm::UniqueId()));
    RunFor(0.1f);
    EXPECT_FALSE(form->IsPlaying());
    EXPECT_FALSE(UIUtility::IsFormOpened(Game::UI::StartCountDownForm::UniqueId()));
    engine::Time::SetTimeScale(1.0f);
}

class CoinBurstTest : public HudAndHomeFormsTest {
protected:
    // Set the coins before calling this, because the form shows the current count as it opens. The
    // template coin and the end point are bare objects, enough for a flight to have something to
    // copy and a place to go.
    Game::UI::CoinForm* OpenCoinForm() {
        auto* logic = AddTemplate<Game::UI::CoinForm>("CoinForm");
        logic->coinCountText = Child<ui::Text>(logic->transform(), "Count");
        logic->burstCoinTemplate = engine::GameObject::Create("Coin", logic->transform())->transform();
        logic->burstCoinEndPoint = engine::GameObject::Create("End", logic->transform())->transform();
        UIUtility::OpenForm(Game::UI::CoinForm::UniqueId());
        loader.Finish();
        RunFrame();
        return UIUtility::GetForm<Game::UI::CoinForm>(Game::UI::CoinForm::UniqueId());
    }
};

TEST_F(CoinBurstTest, TenCoinsFlyThenTheRewardIsCreditedOnceAndTheCounterBumps) {
    data->CoinNum(40);
    auto* form = OpenCoinForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->coinCountText->text(), "40");
    int completions = 0;
    // The reward is a single coin, yet ten fly: the number in flight does not follow the amount.
    // The first one leaves within the call, before any frame.
    form->BurstCoinAndDiamondAnimation(1, 0, math::Vector3(0, -3, 0), [&] { ++completions; });
    EXPECT_EQ(form->burstCoinAnimator->ItemsOut(), 1);
    // The tenth coin leaves 9 × 0.05 s after the first; the burst ends one 0.7 s flight later.
    RunFor(0.3f);
    // Coins leave at 0, 0.05 and so on up to 0.30 s, which makes seven. None has landed yet, as a
    // flight takes 0.7 s.
    EXPECT_EQ(form->burstCoinAnimator->ItemsOut(), 7);
    // This brings the time to 1.1 s, just short of the end at 0.45 + 0.7 = 1.15 s, so nothing may
    // be credited yet. The next 0.1 s passes that point.
    RunFor(0.8f);
    EXPECT_EQ(data->CoinNum(), 40);
    EXPECT_EQ(completions, 0);
    RunFor(0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(data->CoinNum(), 41);
    EXPECT_TRUE(form->burstCoinAnimator->IsAnimationComplete());
    EXPECT_EQ(form->burstCoinAnimator->ItemsOut(), 0);
    RunFrame(); // the coin-count event arrives: the text jumps to half size and grows back
    EXPECT_EQ(form->coinCountText->text(), "41");
    EXPECT_LT(form->coinCountText->transform()->localScale().x, 0.9f);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(form->coinCountText->transform()->localScale().x, 1.0f);
    // Long enough for a second burst or a late callback to show itself; the reward must stay
    // credited once.
    RunFor(2.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(data->CoinNum(), 41);
}

TEST_F(CoinBurstTest, NoRewardCompletesAtOnceAndASecondBurstCancelsTheFirst) {
    data->CoinNum(0);
    auto* form = OpenCoinForm();
    ASSERT_NE(form, nullptr);
    int none = 0, first = 0, second = 0;
    // With nothing to award, the callback runs inside the call and no coin is sent out.
    form->BurstCoinAndDiamondAnimation(0, 0, {}, [&] { ++none; });
    EXPECT_EQ(none, 1);
    EXPECT_EQ(form->burstCoinAnimator->ItemsOut(), 0);

    form->BurstCoinAndDiamondAnimation(100, 0, {}, [&] { ++first; });
    RunFor(0.5f);
    // The first burst is only 0.5 s into its 1.15 s, so it is cut off before it pays. Its 100
    // coins and its callback are dropped, and the total ends at 7, not 107.
    form->BurstCoinAndDiamondAnimation(7, 0, {}, [&] { ++second; });
    // The coins of the first burst have been taken back; the one that is out belongs to the new
    // burst.
    EXPECT_EQ(form->burstCoinAnimator->ItemsOut(), 1);
    RunFor(3.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(data->CoinNum(), 7);
}

class DashTest : public HudAndHomeFormsTest {
protected:
    // Wires only the parts these tests read and leaves the remaining arcs and the light unset.
    // OnOpen is left to each test, so that it can first install a reading source or set a colour.
    void SetUp() override {
        HudAndHomeFormsTest::SetUp();
        auto* object = engine::GameObject::Create("Dash", launch);
        dash = object->AddComponent<Game::UI::DashForm>();
        dash->gaugeRoot = engine::GameObject::Create("Gauge", object->transform());
        // The gauge root serves as the pointer too, so the needle's angle is read from the gauge's
        // own transform.
        dash->pointerRoot = dash->gaugeRoot->transform();
        dash->goodShiftAreaEarly = Child<ui::Image>(object->transform(), "GoodEarly");
        dash->perfectShiftArea = Child<ui::Image>(object->transform(), "Perfect");
        dash->speedShow = Child<ui::Text>(object->transform(), "Speed");
        dash->gearsShow = Child<ui::Text>(object->transform(), "Gears");
        dash->OnInit({});
    }
    void TearDown() override {
        // Closes the dash while the event system of the base fixture still exists. One test has
        // closed it already, so OnClose has to accept a second call.
        dash->OnClose();
        HudAndHomeFormsTest::TearDown();
    }
    Game::UI::DashForm* dash = nullptr;
};

TEST_F(DashTest, GaugeFollowsThe2DPointerAndHidesWithoutOne) {
    struct Car {
        bool has2D = true;
        float speed = 10.0f;
    } car;
    // The first callback fills in the moving values and returns whether the car has a 2D pointer;
    // the second gives the shift angles. `car` is captured by reference, so the test can change
    // speed and pointer between updates.
    Game::UI::DashForm::SetReadingSource(
        [&car](Game::UI::DashReading& r) {
            r.pointerAngle = 42.0f;
            r.speed = car.speed;
            return car.has2D;
        },
        [](Game::UI::DashGaugeAngles& a) {
            a.perfectShiftAngle = 90;
            a.perfectShiftRange = 9;
            return true;
        });
    dash->OnOpen({});
    // The arcs are fractions of 180 degrees that end at the edges of the perfect zone: (90 - 9) /
    // 180 = 0.45 and (90 + 9) / 180 = 0.55.
    EXPECT_FLOAT_EQ(dash->goodShiftAreaEarly->fillAmount(), 0.45f);
    EXPECT_FLOAT_EQ(dash->perfectShiftArea->fillAmount(), 0.55f);
    EXPECT_EQ(dash->gearsShow->text(), "1/6 GEAR");
    // A negative wait has already run out, so the next update writes the speed at once.
    dash->speedShowUpdateCD = -1.0f;
    dash->OnUpdate(kFrame, kFrame);
    // A speed of 10 reads 30, and 10.01 below reads 31, which fits a factor of three rounded up.
    EXPECT_EQ(dash->speedShow->text(), "30");
    EXPECT_NEAR(dash->pointerRoot->localEulerAngles().z, 42.0f, 1e-3f);
    car.speed = 10.01f;
    dash->OnUpdate(kFrame, kFrame); // the read-out waits 0.2 s between changes
    EXPECT_EQ(dash->speedShow->text(), "30");
    // Thirteen more frames carry the wait past 0.2 s, and only then does the new speed appear.
    for (int i = 0; i < 13; ++i)
        dash->OnUpdate(kFrame, kFrame);
    EXPECT_EQ(dash->speedShow->text(), "31");
    EXPECT_TRUE(dash->gaugeRoot->activeSelf());

    // A 3D-pointer car: the gauge does not stay on screen frozen.
    car.has2D = false;
    dash->OnUpdate(kFrame, kFrame);
    EXPECT_FALSE(dash->gaugeRoot->activeSelf());
    // Hiding must be undone as well: the gauge returns with the first update that finds a 2D
    // pointer again.
    car.has2D = true;
    dash->OnUpdate(kFrame, kFrame);
    EXPECT_TRUE(dash->gaugeRoot->activeSelf());
}

TEST_F(DashTest, ShiftsSetTheGearReadOutAndAreasColourIt) {
    // Given a colour of its own, the arc shows that the speed text takes its colour from this
    // image when the Good area is entered.
    dash->goodShiftAreaEarly->SetColor(math::Color(1, 0.6f, 0, 1));
    dash->OnOpen({});
    // The last argument counts shifts from 0, and the text shows the gear reached by that shift: 0
    // gives "2/6" and 4 gives "6/6". The judgement makes no difference, as the late shift below
    // still changes gear.
    events->FireNow(this, GameEvent::OnPlayerShiftEventArgs::Create(0, ShiftType::Perfect, 0));
    EXPECT_EQ(dash->gearsShow->text(), "2/6 GEAR");
    events->FireNow(this, GameEvent::OnPlayerShiftEventArgs::Create(0, ShiftType::Late, 4));
    EXPECT_EQ(dash->gearsShow->text(), "6/6 GEAR");
    events->FireNow(this, GameEvent::OnEnterShiftingAreaEventArgs::Create(ShiftType::Good));
    EXPECT_EQ(dash->speedShow->color(), math::Color(1, 0.6f, 0, 1));
    events->FireNow(this, GameEvent::OnEnterShiftingAreaEventArgs::Create(ShiftType::Late));
    EXPECT_EQ(dash->speedShow->color(), math::Color::red);
    dash->OnClose();
    events->FireNow(this, GameEvent::OnPlayerShiftEventArgs::Create(0, ShiftType::Good, 1));
    EXPECT_EQ(dash->gearsShow->text(), "6/6 GEAR"); // a closed gauge no longer listens
}

TEST_F(HudAndHomeFormsTest, ComboTipPopsTheImageOfTheJudgement) {
    auto* object = engine::GameObject::Create("Tips", launch);
    auto* tips = object->AddComponent<Game::UI::ComboTip>();
    for (int i = 0; i < 3; ++i)
        tips->perfectComboTips.emplace_back(
            Child<ui::Image>(object->transform(), "Perfect" + std::to_string(i)));
    tips->lateTip = Child<ui::Image>(object->transform(), "Late");
    tips->goodTip = Child<ui::Image>(object->transform(), "Good");
    // Fixes the order that the cases index: 0 to 2 are the perfect images, 3 is late and 4 is
    // good.
    std::vector<ui::Image*> all{tips->perfectComboTips[0].get(), tips->perfectComboTips[1].get(),
                                tips->perfectComboTips[2].get(), tips->lateTip.get(), tips->goodTip.get()};
    tips->OnInit({});
    tips->OnOpen({});
    struct Case {
        int combos;
        ShiftType type;
        int shown; // index into `all`
    };
    // The combo count picks an image only for a perfect shift; late and good ignore it. A count
    // beyond the list takes the last image, so 9 combos show index 2.
    const Case cases[] = {{2, ShiftType::Late, 3},
                          {2, ShiftType::Perfect, 2},
                          {0, ShiftType::Perfect, 0},
                          {1, ShiftType::Good, 4},
                          {9, ShiftType::Perfect, 2}};
    for (const Case& c : cases) {
        // Packs type and combo count into one number, which names the failing case in the output.
        SCOPED_TRACE(static_cast<int>(c.type) * 100 + c.combos);
        // Each case starts with all images at scale zero, so a scale above 0.5 afterwards can only
        // come from the event just fired.
        for (ui::Image* image : all)
            image->transform()->SetLocalScale(math::Vector3::zero);
        events->FireNow(this, GameEvent::OnPlayerShiftEventArgs::Create(c.combos, c.type, 0));
        RunFor(0.3f);
        // Checks every image, not just the expected one, so a second tip popping up at the same
        // time fails too.
        for (std::size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(all[i]->transform()->localScale().x > 0.5f, static_cast<int>(i) == c.shown) << i;
        RunFor(1.6f); // held 1 s, faded over 0.5 s, then reset for the next time
        EXPECT_EQ(all[static_cast<std::size_t>(c.shown)]->transform()->localScale().x, 0.0f);
        // The colour has to return to opaque white, or the next pop-up of this image would still
        // carry the faded alpha and stay invisible.
        EXPECT_EQ(all[static_cast<std::size_t>(c.shown)]->color(), math::Color::white);
    }
    tips->OnClose();
}

} // namespace

namespace {

TEST_F(HudAndHomeFormsTest, SkipButtonIsHiddenOnTheFirstRaceAndUsableOnceAfter3500MsOfGameTime) {
    auto* logic = AddTemplate<Game::UI::BattleForm>("BattleForm");
    logic->restartButton = Child<ui::Button>(logic->transform(), "Skip");
    int skips = 0;
    // The action is static and refers to a local counter, so it is cleared at the end of the test.
    Game::UI::BattleForm::SetSkipAction([&skips] { ++skips; });
    data->IsFirstRace(true);
    UIUtility::OpenForm(Game::UI::BattleForm::UniqueId());
    loader.Finish();
    RunFrame();
    auto* form = UIUtility::GetForm<Game::UI::BattleForm>(Game::UI::BattleForm::UniqueId());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->restartButton->gameObject()->activeSelf());
    UIUtility::CloseForm(Game::UI::BattleForm::UniqueId());
    // Outlasts the 3.5 s delay, so a wait begun by the first open cannot unlock the button during
    // the second.
    RunFor(4.0f);

    data->IsFirstRace(false);
    engine::Time::SetTimeScale(0.5f); // game time: 3.5 s take 7 s at half speed
    UIUtility::OpenForm(Game::UI::BattleForm::UniqueId());
    RunFrame();
    ui::Button* skip = form->restartButton.get();
    EXPECT_TRUE(skip->gameObject()->activeSelf());
    EXPECT_FALSE(skip->interactable());
    // At half speed 6.8 s are 3.4 s of game time, still below 3.5. The next 0.3 s bring it to
    // 3.55, and the button unlocks.
    RunFor(6.8f);
    EXPECT_FALSE(skip->interactable());
    RunFor(0.3f);
    EXPECT_TRUE(skip->interactable());
    skip->onClick.Invoke();
    EXPECT_EQ(skips, 1);
    // The button locks itself on the first use, so a player cannot skip twice.
    EXPECT_FALSE(skip->interactable());
    engine::Time::SetTimeScale(1.0f);
    Game::UI::BattleForm::SetSkipAction({});
}

} // namespace

namespace {

TEST_F(HudAndHomeFormsTest, APurchaseReportsTheNewLevelAndTheCoinsLeft) {
    // The event file is read back from the scratch folder below, so the data path is set before
    // the report system is created and before anything is reported.
    engine::Application::SetPersistentDataPath(folder.path());
    Game::SettingUtility::SetReportSetting(std::make_shared<Game::Report::ReportSetting>());
    Game::SystemBase::Create<Game::Report::ReportEventSystem>();
    data->CoinNum(75);
    data->GoldLevel(2); // costs 20
    auto* gold = MakeButton(Game::UpgradeType::Gold);
    // Pays 20 of 75, leaving 55 and level 3. The second click is refused at the top level and must
    // not add a report.
    gold->upgradeButton->onClick.Invoke();
    gold->upgradeButton->onClick.Invoke(); // level 3 is the table's last: nothing more to buy
    std::vector<nlohmann::json> upgrades;
    // No frame runs between the clicks and this read, so the report has to be in the file by the
    // time the click returns.
    std::ifstream in(folder.File(sdk::AttributionSdk::FileName));
    // The file holds one JSON object per line, and other events may be among them, so only the
    // upgrade events are kept.
    for (std::string line; std::getline(in, line);) {
        auto event = nlohmann::json::parse(line);
        if (event.at("name") == "vdx_pri_progress_upgrade") upgrades.push_back(event.at("parameters"));
    }
    ASSERT_EQ(upgrades.size(), 1u);
    // The parameters are written as strings, so the numbers are compared as text.
    EXPECT_EQ(upgrades[0].at("LevelAfterUpgrade"), "3");
    EXPECT_EQ(upgrades[0].at("CoinsLeft"), "55");
    EXPECT_EQ(upgrades[0].at("UpgradeType"), "Gold");
    EXPECT_EQ(data->CoinNum(), 55);
    gold->OnClose();
    // The setting is shared by the program; clearing it keeps later tests from reporting with this
    // one.
    Game::SettingUtility::SetReportSetting(nullptr);
}

} // namespace
