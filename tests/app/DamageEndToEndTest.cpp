// The car's damage in the real game, headless through the harness: a returning player's race on
// Lv0 with a concrete wall put 12 m past the acceleration end. The coasting car hits it, dents and
// loses parts; after the result the level flow shows the car anew, and that car is whole whatever
// the entity manager's pool handed back.

#include "app/harness/HeadlessGame.h"
#include "game/car/CarEntity.h"
#include "game/car/damage/CarCollisionDeformHandler.h"
#include "game/car/damage/CarCollisionDropHandler.h"
#include "game/data/GameDataSystem.h"
#include "game/level/LevelCarSystem.h"
#include "game/race/LevelMainSystem.h"
#include "game/race/ProcedureLaunch.h"
#include "game/race/RaceAccelerationCompleteHandleSystem.h"
#include "game/race/RaceDecelerationStageSystem.h"
#include "game/race/RaceEvaluationSystem.h"
#include "game/race/RaceStartHandleSystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/CoinForm.h"
#include "game/ui/forms/EvaluationForm.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Game::GameSystem::GameDataSystem;
using Game::GameSystem::LevelMainSystem;
using Game::UI::UIUtility;

Game::Car::CarEntity* Car() { return Game::Level::LevelCarSystem::CurrentPlayerCar(); }

// Polled once per frame from launch on, so it must hold up before anything exists: `flow` is
// tested before it is read. `Car()` is the last condition, which is why the test can dereference
// it straight after a successful wait.
bool ReadyScreen() {
    const auto* flow = LevelMainSystem::Get();
    return flow && flow->Status() == LevelMainSystem::LoadStatus::Loaded &&
           Game::Race::RaceStartHandleSystem::Get() &&
           UIUtility::IsFormOpened(Game::UI::CoinForm::UniqueId()) && Car();
}

// What a whole car looks like: every panel's vertices and every part's place under the parts root.
struct CarShape {
    // Keyed by object name, so two panels sharing a name would leave only the later one here.
    std::map<std::string, std::vector<math::Vector3>> panels;
    std::map<std::string, math::Vector3> parts;

    // Copies the vertices and positions out, so the snapshot stays as taken while the car is later
    // dented, hidden or shown again. Parts hanging anywhere else than directly under the parts
    // root are left out, so a part that has come off shows up as a missing key.
    static CarShape Of(const Game::Car::CarEntity& car) {
        CarShape shape;
        for (const auto& filter : car.DeformablePartsMeshFilters())
            shape.panels[filter->gameObject()->name()] = filter->sharedMesh()->vertices();
        for (const auto& part : car.PartsObjects())
            if (part->transform()->parent() == car.PartsRootTransform())
                shape.parts[part->name()] = part->transform()->localPosition();
        return shape;
    }
    // Compares vertices exactly, with no tolerance: one moved vertex is enough to name the panel.
    // A panel missing from this shape counts as dented too, while one that only this shape has
    // goes unreported.
    std::vector<std::string> DentedAgainst(const CarShape& whole) const {
        std::vector<std::string> names;
        for (const auto& [name, vertices] : whole.panels)
            if (panels.count(name) == 0 || panels.at(name) != vertices) names.push_back(name);
        return names;
    }
};

class DamageEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* shipped = std::getenv("GR_ASSETS");
        ASSERT_NE(shipped, nullptr) << "the tests run with GR_ASSETS set";
        // The clock count in the name gives each run a folder of its own, so leftovers of an
        // earlier run are not picked up.
        root =
            fs::temp_directory_path() /
            ("gr_damage_e2e_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(root / "content");
        fs::create_directories(root / "data");
        // The level is edited below, so the game gets a private copy of the content and the
        // shipped scene stays untouched.
        fs::copy(fs::path(shipped) / "Game", root / "content" / "Game", fs::copy_options::recursive);
        AddWallToLevel0();
        app::HeadlessGame::Settings settings;
        settings.dataDir = (root / "data").string();
        settings.contentRoot = (root / "content").string();
        game = std::make_unique<app::HeadlessGame>(settings);
    }
    void TearDown() override {
        // The game goes first because its save and content folders lie under `root`.
        game.reset();
        fs::remove_all(root);
    }

    void AddWallToLevel0() {
        const fs::path file = root / "content/Game/Scene/Lv0.scene";
        nlohmann::ordered_json scene;
        std::ifstream(file) >> scene;
        // Stays 0 when the scene has no SceneManager component, which the assertion below turns
        // into a failure instead of a wall at the start.
        double end = 0.0;
        for (const auto& object : scene["objects"])
            for (const auto& component : object.value("components", nlohmann::ordered_json::array()))
                if (component.value("type", "") == "SceneManager")
                    end = component["fields"]["accelerationEndPositionZ"].get<double>();
        ASSERT_GT(end, 0.0);
        // The box is 2 m deep and centred 13 m past the end, so its near face is at 12 m: with an
        // end of 200 the centre is at 213 and the face at 212. It spans 15 m to either side of x =
        // 0.
        scene["objects"].push_back(
            {{"name", "CrashWall"},
             {"position", {0.0, 0.5, end + 13.0}},
             {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {30, 4, 2}}}}}}}});
        std::ofstream(file, std::ios::trunc) << scene.dump(1);
    }

    fs::path root;
    std::unique_ptr<app::HeadlessGame> game;
};

TEST_F(DamageEndToEndTest, TheCoastingCarDentsAndShedsPartsOnAWallAndTheNextShownCarIsWhole) {
    // The save has to be edited before the launch; clearing the first-race flag is what makes this
    // a returning player.
    game->EditSave([](GameDataSystem& data) {
        data.VariantName("LogicA");
        data.VariantVersion(1);
        data.IsFirstRace(false);
    });
    ASSERT_TRUE(game->Launch()) << Game::ProcedureLaunch::FailureMessage();
    ASSERT_TRUE(game->RunUntil(ReadyScreen, 3000));
    const CarShape whole = CarShape::Of(*Car());
    // Also keeps the later comparison meaningful, since two empty part maps would be equal.
    ASSERT_EQ(whole.parts.size(), 7u);

    // The engine alone drives the car to the acceleration end; then it coasts into the wall.
    game->Tap();
    ASSERT_TRUE(
        game->RunUntil([] { return Game::Race::RaceDecelerationStageSystem::Get() != nullptr; }, 60 * 60));
    EXPECT_TRUE(Car()->ContainComponent(Game::Car::CarCollisionDeformHandler::UniqueId()));
    EXPECT_TRUE(Car()->ContainComponent(Game::Car::CarCollisionDropHandler::UniqueId()));
    // The damage is read here, before the reward tap lets the flow show the car anew.
    ASSERT_TRUE(game->RunUntil([] { return Game::Race::RaceEvaluationSystem::Get() != nullptr; }, 60 * 120));
    const auto* drop = Car()->GetComponent<Game::Car::CarCollisionDropHandler>(
        Game::Car::CarCollisionDropHandler::UniqueId());
    ASSERT_NE(drop, nullptr);
    EXPECT_FALSE(drop->DroppedPartObjectSet().empty()) << "the wall knocked parts off";
    EXPECT_FALSE(CarShape::Of(*Car()).DentedAgainst(whole).empty()) << "the wall dented the nose";

    // The result, then the level flow's next load (the same level or the next one) shows the car again.
    ASSERT_TRUE(game->RunUntil([] { return UIUtility::IsFormOpened(Game::UI::EvaluationForm::UniqueId()); },
                               60 * 30));
    auto* result = UIUtility::GetForm<Game::UI::EvaluationForm>(Game::UI::EvaluationForm::UniqueId());
    ASSERT_NE(result, nullptr);
    game->Step(30);
    ASSERT_TRUE(game->TapOn(result->rewardButton->gameObject()));
    game->Step(2);
    ASSERT_TRUE(game->RunUntil(ReadyScreen, 60 * 30));
    // Asks for the current car again, as the one shown now need not be the entity that raced.
    const CarShape again = CarShape::Of(*Car());
    EXPECT_TRUE(again.DentedAgainst(whole).empty()) << ::testing::PrintToString(again.DentedAgainst(whole));
    // Map equality covers names as well as positions, so a part still detached fails here as a
    // missing entry.
    EXPECT_EQ(again.parts, whole.parts) << "every part back under the parts root, in its place";
    for (const auto& part : Car()->PartsObjects()) {
        // The shape records neither bodies nor layers, so a part could sit in its right place and
        // still carry a rigidbody of its own or a layer other than the car's.
        EXPECT_EQ(part->GetComponent<physics::Rigidbody>(), nullptr) << part->name();
        EXPECT_EQ(part->layer(), Car()->gameObject()->layer()) << part->name();
    }
}

} // namespace
