// The game end to end, headless, through the harness: launch, a scripted race with known taps, the
// result and the next level, the same level again when the pool was not covered, a level that is
// missing, and the race's mends (a car that leaves the track, a reward of nothing taken at once, a
// deceleration area of no length). Each case plays over its own copy of the shipped content.

#include "app/harness/HeadlessGame.h"
#include "game/car/CarEntity.h"
#include "game/car/components/CarNO2Accumulator.h"
#include "game/car/components/CarPointerControl2D.h"
#include "game/car/setting/CarSetting.h"
#include "game/data/GameDataSystem.h"
#include "game/level/LevelCarSystem.h"
#include "game/level/SceneManager.h"
#include "game/race/LaunchScene.h"
#include "game/race/LevelMainSystem.h"
#include "game/race/ProcedureLaunch.h"
#include "game/race/RaceAccelerationCompleteHandleSystem.h"
#include "game/race/RaceAverageFPSCounter.h"
#include "game/race/RaceDecelerationStageSystem.h"
#include "game/race/RaceEvaluationSystem.h"
#include "game/race/RaceStartHandleSystem.h"
#include "game/race/TutorialGuideSystem.h"
#include "game/track/BoatMove.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/AppScoreForm.h"
#include "game/ui/forms/CoinForm.h"
#include "game/ui/forms/EvaluationForm.h"
#include "game/ui/forms/HomeForm.h"
#include "game/ui/forms/HudForms.h"
#include "game/ui/forms/LoadingForm.h"
#include "platform/app/LogCapture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Game::GameSystem::GameDataSystem;
using Game::GameSystem::LevelMainSystem;
using Game::UI::UIUtility;

bool FormOpen(int formType) { return UIUtility::IsFormOpened(formType); }

// The entries of `journal` that are in `wanted`, in order: the part of the journal a check is about.
std::vector<std::string> Only(const std::vector<std::string>& journal,
                              const std::vector<std::string>& wanted) {
    std::vector<std::string> out;
    for (const std::string& line : journal)
        if (std::find(wanted.begin(), wanted.end(), line) != wanted.end()) out.push_back(line);
    return out;
}

class RaceEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* shipped = std::getenv("GR_ASSETS");
        ASSERT_NE(shipped, nullptr) << "the tests run with GR_ASSETS set";
        root = fs::temp_directory_path() /
               ("gr_race_e2e_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(root / "content");
        fs::create_directories(root / "data");
        fs::copy(fs::path(shipped) / "Game", root / "content" / "Game", fs::copy_options::recursive);
        app::HeadlessGame::Settings settings;
        settings.dataDir = (root / "data").string();
        settings.contentRoot = (root / "content").string();
        game = std::make_unique<app::HeadlessGame>(settings);
    }
    void TearDown() override {
        game.reset();
        fs::remove_all(root);
    }

    fs::path LevelFile(int level) const {
        return root / "content/Game/Scene" / ("Lv" + std::to_string(level) + ".scene");
    }
    // Changes fields of a level's SceneManager in the copy.
    void PatchLevel(int level, const std::function<void(nlohmann::ordered_json&)>& patch) {
        nlohmann::ordered_json scene;
        std::ifstream(LevelFile(level)) >> scene;
        bool found = false;
        const std::function<void(nlohmann::ordered_json&)> walk = [&](nlohmann::ordered_json& node) {
            if (node.is_object()) {
                if (node.value("type", "") == "SceneManager" && node.contains("fields")) {
                    patch(node["fields"]);
                    found = true;
                }
                for (auto& [key, value] : node.items())
                    walk(value);
            } else if (node.is_array()) {
                for (auto& value : node)
                    walk(value);
            }
        };
        walk(scene);
        ASSERT_TRUE(found) << LevelFile(level) << " has no SceneManager";
        std::ofstream(LevelFile(level), std::ios::trunc) << scene.dump(1);
    }

    // A returning player on the 2D gauge, so the race runs without the guide and with a gauge whose
    // timing the taps below know.
    void ReturningPlayerOnTheGauge() {
        game->EditSave([](GameDataSystem& data) {
            data.VariantName("LogicA");
            data.VariantVersion(1);
            data.IsFirstRace(false);
        });
    }

    // Launches and waits on the ready screen.
    void LaunchToTheReadyScreen() {
        ASSERT_TRUE(game->Launch()) << Game::ProcedureLaunch::FailureMessage();
        ASSERT_TRUE(game->RunUntil(
            [] {
                const auto* flow = LevelMainSystem::Get();
                return flow && flow->Status() == LevelMainSystem::LoadStatus::Loaded &&
                       Game::Race::RaceStartHandleSystem::Get() && FormOpen(Game::UI::CoinForm::UniqueId());
            },
            3000))
            << (LevelMainSystem::Get() ? LevelMainSystem::Get()->FailureMessage() : "no level flow");
    }

    // The script: a tap starts the race; through the acceleration stage a tap every `tapEvery`
    // frames (40: 0.67 s), which the gauge judges where its pointer happens to be (0: no taps, the
    // engine alone drives); then nothing until the result screen is open.
    void PlayScriptedRace(int tapEvery = 40) {
        game->Tap();
        ASSERT_TRUE(game->RunUntil(
            [] { return Game::Race::RaceAccelerationCompleteHandleSystem::Get() != nullptr; }, 10));
        int frame = 0;
        while (Game::Race::RaceAccelerationCompleteHandleSystem::Get() && frame < 60 * 60) {
            if (tapEvery > 0 && frame % tapEvery == tapEvery - 1)
                game->Tap();
            else
                game->Step();
            frame += 1;
        }
        ASSERT_NE(Game::Race::RaceDecelerationStageSystem::Get(), nullptr)
            << "the acceleration end was never reached";
    }

    Game::UI::EvaluationForm* WaitForTheResult() {
        const bool open =
            game->RunUntil([] { return FormOpen(Game::UI::EvaluationForm::UniqueId()); }, 60 * 120);
        return open ? UIUtility::GetForm<Game::UI::EvaluationForm>(Game::UI::EvaluationForm::UniqueId())
                    : nullptr;
    }

    // The reward as the game's rule has it, from the car where it stopped and the level's numbers.
    static int ExpectedReward(float distance, int goldLevel) {
        const Game::Level::SceneManager* scene = Game::Level::SceneManager::Current();
        const float coins = distance * scene->RewardMultiplier() * static_cast<float>(1 + goldLevel / 10);
        return static_cast<int>(math::Mathf::Round(coins)) + scene->BaseReward();
    }
    static math::Vector3 CarPosition() {
        return Game::Level::LevelCarSystem::CurrentPlayerCar()->CachedTransform()->position();
    }
    static bool LevelLoaded(const char* name) {
        const auto* flow = LevelMainSystem::Get();
        return flow && flow->Status() == LevelMainSystem::LoadStatus::Loaded &&
               flow->CurrentLevelName() == name && Game::Race::RaceStartHandleSystem::Get() &&
               FormOpen(Game::UI::CoinForm::UniqueId());
    }

    fs::path root;
    std::unique_ptr<app::HeadlessGame> game;
    fw::LogCapture log;
};

TEST_F(RaceEndToEndTest, AScriptedRaceGoesFromTheFirstTapToTheNextLevelAndItsCoinsSurviveARestart) {
    // A pool every race covers, whatever the shipped level's tuning.
    PatchLevel(0, [](nlohmann::ordered_json& fields) { fields["decelerationAreaLength"] = 10.0; });
    ReturningPlayerOnTheGauge();
    LaunchToTheReadyScreen();
    EXPECT_EQ(LevelMainSystem::Get()->CurrentLevelName(), "Lv0");
    // The load took simulated time (the loading form's opening, the scene, the car, the rig, the
    // panorama tour of a level never scored) and was reported as such.
    EXPECT_GT(LevelMainSystem::Get()->LastLoadingMilliseconds(), 0);
    EXPECT_TRUE(FormOpen(Game::UI::HomeForm::UniqueId()));
    EXPECT_TRUE(FormOpen(Game::UI::ControlForm::UniqueId()));
    game->ClearJournal();

    PlayScriptedRace();
    // Where the car came to rest: it is measured the moment the evaluation begins (it may still
    // drift in the water afterwards).
    ASSERT_TRUE(game->RunUntil([] { return Game::Race::RaceEvaluationSystem::Get() != nullptr; }, 60 * 120));
    const math::Vector3 stop = CarPosition();
    Game::UI::EvaluationForm* result = WaitForTheResult();
    ASSERT_NE(result, nullptr);

    // The reward by the rule.
    const Game::Level::SceneManager* scene = Game::Level::SceneManager::Current();
    const float distance = stop.z - scene->AccelerationEndPositionZ();
    GameDataSystem* data = GameDataSystem::Get();
    const int reward = ExpectedReward(distance, data->GoldLevel());
    EXPECT_NEAR(result->openParam.progressDistance, distance, 0.01f);
    EXPECT_EQ(result->openParam.rewardCoinsNum, reward);
    EXPECT_GT(reward, scene->BaseReward());
    EXPECT_GE(result->openParam.progressPercent, 1.0f) << "the script covers the pool";
    EXPECT_EQ(data->TotalRoundNum(), 1);
    const int coinsBefore = data->CoinNum();

    // The player collects: the coins fly, land, and the next level loads.
    game->Step(30);
    ASSERT_TRUE(game->TapOn(result->rewardButton->gameObject()));
    ASSERT_TRUE(game->RunUntil([] { return LevelLoaded("Lv1"); }, 60 * 30));
    data = GameDataSystem::Get();
    EXPECT_EQ(data->CoinNum(), coinsBefore + reward);
    EXPECT_EQ(data->PlayerCurrentLevel(), 1);
    EXPECT_EQ(data->Level(), 1) << "the covered pool unlocked the next level";
    EXPECT_EQ(data->Data().HighestScore.at(0), math::Mathf::RoundToInt(distance));
    EXPECT_FALSE(LevelMainSystem::Get()->CurrentLevelName().empty());

    // The stages, one after the other.
    const std::vector<std::string> stages = {
        "-RaceStartHandleSystem",       "+RaceAccelerationCompleteHandleSystem",
        "+RaceAverageFPSCounter",       "-RaceAccelerationCompleteHandleSystem",
        "+RaceDecelerationStageSystem", "+RaceEvaluationSystem",
        "-RaceEvaluationSystem",        "-LevelCarSystem",
        "-LevelCameraSystem",           "-RaceAverageFPSCounter",
        "-RaceDecelerationStageSystem", "+LevelCarSystem",
        "+LevelCameraSystem",           "+RaceStartHandleSystem",
    };
    EXPECT_EQ(Only(game->Journal(), stages), stages);
    const std::vector<std::string> events = {"event OnRaceStartEventArgs",
                                             "event OnPlayerEnterDecelerationArea"};
    EXPECT_EQ(Only(game->Journal(), events), events);
    const auto shifts = game->JournalOf("event OnPlayerShiftEventArgs");
    EXPECT_GE(shifts.size(), 3u) << "the script's taps are judged shifts";
    // The forms in order, from the touch to the next level's ready screen.
    const std::vector<std::string> forms = {
        "close HomeForm",           "open BoostStageForm",  "open BattleForm",  "open StartCountDownForm",
        "close StartCountDownForm", "close BoostStageForm", "open HoldForm",    "open NO2Form",
        "close HoldForm",           "close BattleForm",     "close NO2Form",    "open EvaluationForm",
        "open LoadingForm",         "close EvaluationForm", "close CoinForm",   "close ControlForm",
        "close LoadingForm",        "open HomeForm",        "open ControlForm", "open CoinForm",
    };
    EXPECT_EQ(Only(game->Journal(), forms), forms);

    // Closing and starting the game again: the coins and the level come back from the save.
    const int coins = data->CoinNum();
    game->Quit();
    LaunchToTheReadyScreen();
    EXPECT_EQ(GameDataSystem::Get()->CoinNum(), coins);
    EXPECT_EQ(GameDataSystem::Get()->PlayerCurrentLevel(), 1);
    EXPECT_EQ(LevelMainSystem::Get()->CurrentLevelName(), "Lv1");
    ASSERT_NE(Game::Level::SceneManager::Current(), nullptr);
}

TEST_F(RaceEndToEndTest, ARaceShortOfThePoolsEndReloadsTheSameLevelInPlace) {
    // A pool far longer than any car coasts: the race ends short of its end.
    PatchLevel(0, [](nlohmann::ordered_json& fields) { fields["decelerationAreaLength"] = 5000.0; });
    ReturningPlayerOnTheGauge();
    LaunchToTheReadyScreen();
    Game::Level::SceneManager* scene = Game::Level::SceneManager::Current();
    game->ClearJournal();
    PlayScriptedRace();
    Game::UI::EvaluationForm* result = WaitForTheResult();
    ASSERT_NE(result, nullptr);
    EXPECT_LT(result->openParam.progressPercent, 1.0f);
    EXPECT_FALSE(result->nextLevelEntrance->gameObject()->activeSelf());
    const int reward = result->openParam.rewardCoinsNum;
    EXPECT_GT(reward, 0) << "a short race still earns its coins";
    ASSERT_TRUE(game->TapOn(result->rewardButton->gameObject()));
    ASSERT_TRUE(game->RunUntil(
        [] { return Game::Race::RaceEvaluationSystem::Get() == nullptr && LevelLoaded("Lv0"); }, 60 * 30));

    GameDataSystem* data = GameDataSystem::Get();
    EXPECT_EQ(data->PlayerCurrentLevel(), 0);
    EXPECT_EQ(data->Level(), 0) << "nothing unlocked";
    EXPECT_EQ(data->CoinNum(), reward);
    // The same scene, never unloaded: no loading form, the level's own manager still current.
    EXPECT_EQ(Game::Level::SceneManager::Current(), scene);
    EXPECT_TRUE(game->JournalOf("open LoadingForm").empty());
    // A new car on the start line, held there, and a new race start.
    const math::Vector3 start = scene->StartPosition();
    game->Step(30);
    EXPECT_NEAR(CarPosition().z, start.z, 0.01f);
    EXPECT_NEAR(CarPosition().x, start.x, 0.01f);
    // The restart opens the control form before the home form (a fresh load opens home first).
    const std::vector<std::string> forms = {"close EvaluationForm", "close CoinForm", "close ControlForm",
                                            "open ControlForm",     "open HomeForm",  "open CoinForm"};
    EXPECT_EQ(Only(game->Journal(), forms), forms);
    const std::vector<std::string> stages = {"-RaceEvaluationSystem", "-LevelCarSystem",
                                             "-LevelCameraSystem",    "+LevelCarSystem",
                                             "+LevelCameraSystem",    "+RaceStartHandleSystem"};
    EXPECT_EQ(Only(game->Journal(), stages), stages);

    // And the level plays again.
    game->ClearJournal();
    PlayScriptedRace();
    EXPECT_NE(WaitForTheResult(), nullptr);
}

TEST_F(RaceEndToEndTest, AMissingLevelShowsItsReasonWithRetryAndRetryLoadsItOnceItIsThere) {
    ReturningPlayerOnTheGauge();
    const fs::path level = LevelFile(0);
    const fs::path aside = root / "Lv0.scene";
    fs::rename(level, aside);
    ASSERT_TRUE(game->Launch());
    ASSERT_TRUE(game->RunUntil(
        [] {
            return LevelMainSystem::Get() &&
                   LevelMainSystem::Get()->Status() == LevelMainSystem::LoadStatus::Failed;
        },
        600))
        << "the load must end, not wait";
    // The reason names the file and what is wrong with it.
    const std::string shown = Game::LaunchFailurePanel::ShownText();
    EXPECT_NE(shown.find("Assets/Game/Scene/Lv0.scene"), std::string::npos) << shown;
    EXPECT_NE(shown.find("no such asset file"), std::string::npos) << shown;
    const auto texts = log.texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.find("关卡加载失败") != std::string::npos && t.find("Lv0") != std::string::npos;
    }));
    EXPECT_FALSE(FormOpen(Game::UI::LoadingForm::UniqueId()))
        << "the panel is not left under the loading screen";
    ui::Button* retry = Game::LaunchFailurePanel::RetryButton();
    ASSERT_NE(retry, nullptr);

    // Still missing: Retry fails the same way, with the panel back.
    ASSERT_TRUE(game->TapOn(retry->gameObject()));
    ASSERT_TRUE(game->RunUntil(
        [] { return LevelMainSystem::Get()->Status() == LevelMainSystem::LoadStatus::Failed; }, 600));
    ASSERT_NE(Game::LaunchFailurePanel::RetryButton(), nullptr);

    // Put back: Retry loads it, and the panel is gone.
    fs::rename(aside, level);
    ASSERT_TRUE(game->TapOn(Game::LaunchFailurePanel::RetryButton()->gameObject()));
    ASSERT_TRUE(game->RunUntil([] { return LevelLoaded("Lv0"); }, 600));
    EXPECT_TRUE(Game::LaunchFailurePanel::ShownText().empty());
    EXPECT_EQ(Game::LaunchFailurePanel::RetryButton(), nullptr);
    PlayScriptedRace();
    EXPECT_NE(WaitForTheResult(), nullptr);
}

TEST_F(RaceEndToEndTest,
       ARewardOfNothingTakenAtOnceKeepsTheBestDistanceOnTheLevelRacedAndNoAreaLengthStillCounts) {
    // No reward at all (the click answers at once), and a deceleration area of no length, which used
    // to make the progress NaN: no next-level button and no unlock.
    PatchLevel(0, [](nlohmann::ordered_json& fields) {
        fields["baseReward"] = -100000;
        fields["decelerationAreaLength"] = 0.0;
    });
    ReturningPlayerOnTheGauge();
    LaunchToTheReadyScreen();
    PlayScriptedRace();
    ASSERT_TRUE(game->RunUntil([] { return Game::Race::RaceEvaluationSystem::Get() != nullptr; }, 60 * 120));
    const float distance = CarPosition().z - Game::Level::SceneManager::Current()->AccelerationEndPositionZ();
    Game::UI::EvaluationForm* result = WaitForTheResult();
    ASSERT_NE(result, nullptr);
    EXPECT_LE(result->openParam.rewardCoinsNum, 0);
    EXPECT_EQ(result->openParam.progressPercent, 1.0f);
    EXPECT_TRUE(result->nextLevelEntrance->gameObject()->activeSelf());
    // The tap comes before the count-ups have reached the distance.
    ASSERT_TRUE(game->TapOn(result->rewardButton->gameObject()));
    ASSERT_TRUE(game->RunUntil([] { return LevelLoaded("Lv1"); }, 60 * 30));
    const GameDataSystem* data = GameDataSystem::Get();
    EXPECT_EQ(data->CoinNum(), 0);
    EXPECT_EQ(data->Level(), 1);
    EXPECT_EQ(data->Data().HighestScore.at(0), math::Mathf::RoundToInt(distance));
    const auto next = data->Data().HighestScore.find(1);
    EXPECT_TRUE(next == data->Data().HighestScore.end() || next->second == 0) << "nothing stored under Lv1";
}

TEST_F(RaceEndToEndTest, ACarThatLeavesTheTrackEndsTheRaceTwentyMetresBelowTheStart) {
    ReturningPlayerOnTheGauge();
    LaunchToTheReadyScreen();
    PlayScriptedRace();
    // Far beyond the end of the level, where nothing is below: it falls with its forward speed
    // (past the race end the brake takes only 1 m/s per second off it).
    Game::Car::CarEntity* car = Game::Level::LevelCarSystem::CurrentPlayerCar();
    physics::Rigidbody* body = car->Rigidbody();
    const math::Vector3 p = body->position();
    body->SetPosition({p.x, p.y + 2.0f, p.z + 5000.0f});
    const float startY = Game::Level::SceneManager::Current()->StartPosition().y;
    float lowest = p.y;
    const bool evaluated = game->RunUntil(
        [&] {
            lowest = std::min(lowest, CarPosition().y);
            return Game::Race::RaceEvaluationSystem::Get() != nullptr;
        },
        60 * 30);
    ASSERT_TRUE(evaluated) << "the race would hang";
    EXPECT_LT(CarPosition().y, startY - 20.0f);
    EXPECT_GT(CarPosition().y, startY - 25.0f) << "ended as soon as it was 20 m down";
    EXPECT_NE(WaitForTheResult(), nullptr);
}

TEST_F(RaceEndToEndTest, TheSkipButtonReloadsTheLevelWhileAcceleratingAndBrakesTheCarWhileCoasting) {
    ReturningPlayerOnTheGauge();
    LaunchToTheReadyScreen();
    game->Tap();
    auto* battle = UIUtility::GetForm<Game::UI::BattleForm>(Game::UI::BattleForm::UniqueId());
    ASSERT_TRUE(game->RunUntil([&] {
        battle = UIUtility::GetForm<Game::UI::BattleForm>(Game::UI::BattleForm::UniqueId());
        return battle && UIUtility::IsFormOpened(Game::UI::BattleForm::UniqueId());
    }));
    ui::Button* skip = battle->restartButton.get();
    ASSERT_TRUE(skip->gameObject()->activeSelf()) << "shown after the first race";
    // Usable 3.5 s of game time after the race screen opened, during the acceleration stage.
    ASSERT_TRUE(game->RunUntil([&] { return skip->interactable(); }, game->FramesFor(4.0f)));
    ASSERT_NE(Game::Race::RaceAccelerationCompleteHandleSystem::Get(), nullptr);
    game->ClearJournal();
    ASSERT_TRUE(game->TapOn(skip->gameObject()));
    ASSERT_TRUE(game->RunUntil([] { return LevelLoaded("Lv0"); }, 600));
    EXPECT_EQ(Game::Race::RaceAccelerationCompleteHandleSystem::Get(), nullptr);
    EXPECT_TRUE(game->JournalOf("+RaceDecelerationStageSystem").empty()) << "the skipped race never coasts";
    EXPECT_EQ(GameDataSystem::Get()->TotalRoundNum(), 0) << "and is not counted";
    game->Step(10);
    EXPECT_NEAR(CarPosition().z, Game::Level::SceneManager::Current()->StartPosition().z, 0.01f);

    // The next race: skipped while coasting, the car brakes to a stop and the race is evaluated.
    PlayScriptedRace();
    battle = UIUtility::GetForm<Game::UI::BattleForm>(Game::UI::BattleForm::UniqueId());
    ASSERT_TRUE(battle && battle->restartButton->interactable());
    ASSERT_TRUE(game->TapOn(battle->restartButton->gameObject()));
    physics::Rigidbody* body = Game::Level::LevelCarSystem::CurrentPlayerCar()->Rigidbody();
    ASSERT_TRUE(game->RunUntil([] { return Game::Race::RaceEvaluationSystem::Get() != nullptr; }, 120))
        << "braking by 20 m/s a step stops the car within a few steps";
    EXPECT_LE(body->velocity().z, 0.1f);
    EXPECT_NE(WaitForTheResult(), nullptr);
    EXPECT_EQ(GameDataSystem::Get()->TotalRoundNum(), 1);
}

TEST_F(RaceEndToEndTest, TheCoastingStageSlowsTimeForTheHoldPromptForThreeRealSeconds) {
    ReturningPlayerOnTheGauge();
    LaunchToTheReadyScreen();
    // No taps: a finger still down as the stage begins would burn NO2, which ends the slow motion.
    PlayScriptedRace(0);
    ASSERT_TRUE(game->RunUntil([] { return FormOpen(Game::UI::HoldForm::UniqueId()); }, 30));
    game->Step();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
    // No NO2 used: back to normal 3 real seconds after the stage began, the prompt gone with it.
    const int frames = game->FramesFor(3.0f);
    game->Step(frames - 10);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
    game->Step(20);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(FormOpen(Game::UI::HoldForm::UniqueId()));
    EXPECT_NE(WaitForTheResult(), nullptr);
}

TEST_F(RaceEndToEndTest, TheHudShowsThePlayerCarAndTheBoatsSetOffAgainWithTheRace) {
    ReturningPlayerOnTheGauge();
    LaunchToTheReadyScreen();
    Game::Level::SceneManager* scene = Game::Level::SceneManager::Current();
    engine::GameObject* boatObject = scene->gameObject()->scene()->Find("Boat0");
    ASSERT_NE(boatObject, nullptr);
    auto* boats = boatObject->GetComponent<Game::Level::BoatMove>();
    ASSERT_NE(boats, nullptr);
    game->Step(120);
    ASSERT_GT(boats->MovingTime(), 2.0f);

    game->Tap();
    ASSERT_TRUE(game->RunUntil(
        [] {
            return !FormOpen(Game::UI::StartCountDownForm::UniqueId()) &&
                   FormOpen(Game::UI::BoostStageForm::UniqueId()) &&
                   Game::Race::RaceAverageFPSCounter::Get() != nullptr;
        },
        game->FramesFor(5.0f)));
    // Their runs began again at the race start (3.15 s of countdown ago), not at the load.
    EXPECT_LT(boats->MovingTime(), 3.5f);

    // The gauge follows the car's pointer, the gear read-out its shifts.
    auto* boost = UIUtility::GetForm<Game::UI::BoostStageForm>(Game::UI::BoostStageForm::UniqueId());
    Game::UI::DashForm* dash = boost->DashBoard();
    ASSERT_NE(dash, nullptr);
    Game::Car::CarEntity* car = Game::Level::LevelCarSystem::CurrentPlayerCar();
    auto* pointer =
        car->GetComponent<Game::Car::CarPointerControl2D>(Game::Car::CarPointerControl::UniqueId());
    ASSERT_NE(pointer, nullptr);
    game->Step(10);
    EXPECT_GT(pointer->PointerAngle(), 0.0f);
    EXPECT_NEAR(dash->pointerRoot->localEulerAngles().z, pointer->PointerAngle(), 0.01f);
    EXPECT_TRUE(dash->gaugeRoot->activeSelf());
    const Game::Car::Setting::CarSetting& setting = car->CarSetting();
    EXPECT_NEAR(dash->perfectShiftArea->fillAmount(),
                (setting.PerfectShiftAngle() + setting.PerfectShiftRange()) / 180.0f, 1e-4f);
    // A press in the perfect window: one gear up.
    ASSERT_TRUE(
        game->RunUntil([&] { return pointer->CurrentShiftType() == Game::Car::ShiftType::Perfect; }, 600));
    game->Tap();
    game->Step(2);
    EXPECT_EQ(dash->gearsShow->text(), "2/6 GEAR");
    EXPECT_EQ(game->JournalOf("event OnPlayerShiftEventArgs").back(), "event OnPlayerShiftEventArgs Perfect");

    // The NO2 bar opens on the car's store.
    ASSERT_TRUE(
        game->RunUntil([] { return FormOpen(Game::UI::NO2Form::UniqueId()); }, game->FramesFor(30.0f)));
    auto* store = car->GetComponent<Game::Car::CarNO2Accumulator>(Game::Car::CarNO2Accumulator::UniqueId());
    ASSERT_NE(store, nullptr);
    EXPECT_GT(store->NO2AmountPercent(), 0.0f) << "the shift refilled it";
    auto* no2Form = UIUtility::GetForm<Game::UI::NO2Form>(Game::UI::NO2Form::UniqueId());
    auto* bar = no2Form->gameObject()->GetComponentInChildren<Game::UI::NO2Element>();
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->no2AmountShow->fillAmount(), store->NO2AmountPercent(), 1e-4f);
}

TEST_F(RaceEndToEndTest, AFirstRaceFromAFreshSaveIsGuidedAndFinishes) {
    PatchLevel(0, [](nlohmann::ordered_json& fields) { fields["decelerationAreaLength"] = 10.0; });
    // A new player, only pinned to the 2D gauge.
    game->EditSave([](GameDataSystem& data) {
        data.VariantName("LogicA");
        data.VariantVersion(1);
    });
    ASSERT_TRUE(GameDataSystem::Get() == nullptr);
    LaunchToTheReadyScreen();
    ASSERT_TRUE(GameDataSystem::Get()->IsFirstRace());
    ASSERT_NE(Game::Race::TutorialGuideSystem::Get(), nullptr);
    EXPECT_TRUE(FormOpen(Game::UI::GuideForm::UniqueId()));
    game->ClearJournal();
    game->Tap();
    // The guide freezes the race when the pointer first reaches the perfect window.
    ASSERT_TRUE(game->RunUntil([] { return engine::Time::timeScale() == 0.0f; }, game->FramesFor(10.0f)));
    Game::Car::CarEntity* car = Game::Level::LevelCarSystem::CurrentPlayerCar();
    auto* pointer =
        car->GetComponent<Game::Car::CarPointerControl2D>(Game::Car::CarPointerControl::UniqueId());
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->CurrentShiftType(), Game::Car::ShiftType::Perfect);
    const float frozenAt = pointer->PointerAngle();
    game->Step(60);
    EXPECT_EQ(pointer->PointerAngle(), frozenAt) << "frozen until the player shifts";
    // The shift resumes the race; its NO2 refill ends the guide and the first-race state.
    game->Tap();
    ASSERT_TRUE(game->RunUntil([] { return Game::Race::TutorialGuideSystem::Get() == nullptr; }, 30));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(GameDataSystem::Get()->IsFirstRace());
    EXPECT_EQ(game->JournalOf("event OnPlayerShiftEventArgs").front(),
              "event OnPlayerShiftEventArgs Perfect");
    // The rest of the race as usual, to the result and the next level.
    int frame = 0;
    while (Game::Race::RaceAccelerationCompleteHandleSystem::Get() && frame < 60 * 60) {
        if (++frame % 40 == 0)
            game->Tap();
        else
            game->Step();
    }
    Game::UI::EvaluationForm* result = WaitForTheResult();
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(game->TapOn(result->rewardButton->gameObject()));
    ASSERT_TRUE(game->RunUntil([] { return LevelLoaded("Lv1"); }, 60 * 30));
    EXPECT_EQ(Game::Race::TutorialGuideSystem::Get(), nullptr) << "no guide on the second level";
}

TEST_F(RaceEndToEndTest, TheRatingWindowOpensOnceAfterTheThirdFinishedRace) {
    PatchLevel(0, [](nlohmann::ordered_json& fields) { fields["decelerationAreaLength"] = 5000.0; });
    game->EditSave([](GameDataSystem& data) {
        data.VariantName("LogicA");
        data.VariantVersion(1);
        data.IsFirstRace(false);
        data.TotalRoundNum(1);
    });
    LaunchToTheReadyScreen();
    const int rating = Game::UI::AppScoreForm::UniqueId();
    for (int race = 2; race <= 4; ++race) {
        SCOPED_TRACE(race);
        PlayScriptedRace();
        Game::UI::EvaluationForm* result = WaitForTheResult();
        ASSERT_NE(result, nullptr);
        EXPECT_FALSE(FormOpen(rating)) << "not before the reward is collected";
        ASSERT_TRUE(game->TapOn(result->rewardButton->gameObject()));
        ASSERT_TRUE(game->RunUntil(
            [] { return Game::Race::RaceEvaluationSystem::Get() == nullptr && LevelLoaded("Lv0"); },
            60 * 30));
        EXPECT_EQ(GameDataSystem::Get()->TotalRoundNum(), race);
        EXPECT_EQ(FormOpen(rating), race == 3);
        if (auto* window = UIUtility::GetForm<Game::UI::AppScoreForm>(rating); window && FormOpen(rating))
            window->Cancel();
        game->Step(30);
        ASSERT_FALSE(FormOpen(rating));
    }
}

TEST_F(RaceEndToEndTest,
       TheLoadingScreenStaysUntilTheFormsAreOpenOnALevelAlreadyScoredAndGivesWayToTheTourOnANewOne) {
    struct Case {
        const char* what;
        int bestDistance;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"never scored: the tour first, then the forms",
         0,
         {"close LoadingForm", "open HomeForm", "open ControlForm", "open CoinForm"}},
        {"scored before: no tour, the loading screen over the forms' opening",
         57,
         {"open HomeForm", "open ControlForm", "open CoinForm", "close LoadingForm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->EditSave([&](GameDataSystem& data) {
            data.VariantName("LogicA");
            data.VariantVersion(1);
            data.IsFirstRace(false);
            data.SetHighestScore(c.bestDistance);
        });
        LaunchToTheReadyScreen();
        game->Step(2); // the last close reaches the journal with the next event delivery
        const std::vector<std::string> forms = {"open HomeForm", "open ControlForm", "open CoinForm",
                                                "close LoadingForm"};
        EXPECT_EQ(Only(game->Journal(), forms), c.order);
        game->Quit();
    }
}

TEST_F(RaceEndToEndTest, UnderTheNeedleVariantTheRaceRunsWithoutTheGaugeToTheNextLevel) {
    PatchLevel(0, [](nlohmann::ordered_json& fields) { fields["decelerationAreaLength"] = 10.0; });
    game->EditSave([](GameDataSystem& data) {
        data.VariantName("LogicB");
        data.VariantVersion(1);
        data.IsFirstRace(false);
    });
    LaunchToTheReadyScreen();
    game->Tap();
    ASSERT_TRUE(game->RunUntil([] { return FormOpen(Game::UI::BoostStageForm::UniqueId()); }, 60));
    auto* boost = UIUtility::GetForm<Game::UI::BoostStageForm>(Game::UI::BoostStageForm::UniqueId());
    ASSERT_TRUE(game->RunUntil([] { return Game::Race::RaceAverageFPSCounter::Get() != nullptr; }, 600));
    game->Step(5);
    Game::Car::CarEntity* car = Game::Level::LevelCarSystem::CurrentPlayerCar();
    EXPECT_NE(car->GetComponent(Game::Car::CarPointerControl::UniqueId()), nullptr);
    EXPECT_EQ(car->GetComponent<Game::Car::CarPointerControl2D>(Game::Car::CarPointerControl::UniqueId()),
              nullptr);
    // No 2D gauge on screen to stand frozen.
    Game::UI::DashForm* dash = boost->DashBoard();
    EXPECT_TRUE(!dash || !dash->gameObject()->activeInHierarchy() || !dash->gaugeRoot->activeInHierarchy());
    int frame = 0;
    while (Game::Race::RaceAccelerationCompleteHandleSystem::Get() && frame < 60 * 60) {
        if (++frame % 40 == 0)
            game->Tap();
        else
            game->Step();
    }
    Game::UI::EvaluationForm* result = WaitForTheResult();
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(game->TapOn(result->rewardButton->gameObject()));
    ASSERT_TRUE(game->RunUntil([] { return LevelLoaded("Lv1"); }, 60 * 30));
}

TEST_F(RaceEndToEndTest, OnTheLastLevelACoveredPoolReloadsTheSameLevel) {
    // A game of one level: Lv0 is the last.
    {
        const fs::path file = root / "content/Game/Setting/GameSetting.asset";
        nlohmann::ordered_json setting;
        std::ifstream(file) >> setting;
        setting["fields"]["levelsCount"] = 0;
        std::ofstream(file, std::ios::trunc) << setting.dump(1);
    }
    PatchLevel(0, [](nlohmann::ordered_json& fields) { fields["decelerationAreaLength"] = 10.0; });
    ReturningPlayerOnTheGauge();
    LaunchToTheReadyScreen();
    game->ClearJournal();
    PlayScriptedRace();
    Game::UI::EvaluationForm* result = WaitForTheResult();
    ASSERT_NE(result, nullptr);
    EXPECT_GE(result->openParam.progressPercent, 1.0f);
    EXPECT_FALSE(result->nextLevelEntrance->gameObject()->activeSelf()) << "there is no next level";
    ASSERT_TRUE(game->TapOn(result->rewardButton->gameObject()));
    ASSERT_TRUE(game->RunUntil(
        [] { return Game::Race::RaceEvaluationSystem::Get() == nullptr && LevelLoaded("Lv0"); }, 60 * 30));
    EXPECT_EQ(GameDataSystem::Get()->PlayerCurrentLevel(), 0);
    EXPECT_EQ(GameDataSystem::Get()->Level(), 0);
    EXPECT_TRUE(game->JournalOf("open LoadingForm").empty()) << "reloaded in place, not loaded anew";
}

} // namespace
