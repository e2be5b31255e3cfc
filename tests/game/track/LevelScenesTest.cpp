/*
 * Loads each counted level file and probes the built scene with downward rays, then feeds small
 * hand-written scenes to CheckLevelScene to see what it reports. In the first test a level is
 * built twice: inactive for the checker, then, after a runtime reset, active, so that its
 * SceneManager becomes current and the track can be measured against the manager's positions. The
 * broken scenes are only built inactive. The current manager, slope, water area and camera tour
 * are global, which is why the runtime is reset between levels and between cases.
 */
#include "game/AssetTypes.h"
#include "game/camera/PanoramaCameraController.h"
#include "game/data/setting/GameSetting.h"
#include "game/level/SceneManager.h"
#include "game/track/LevelSceneCheck.h"
#include "game/track/RaceEndIndicator.h"
#include "game/track/Slope.h"
#include "game/track/WaterArea.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/SceneAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/vcam/DollyCart.h"
#include "platform/vcam/SmoothPath.h"
#include "platform/vcam/TrackedDolly.h"
#include "platform/vcam/VirtualCamera.h"

#include <gtest/gtest.h>

#include <string>

using Game::Level::LevelType;
using Game::Level::SceneManager;
using math::Vector3;

namespace {

// One bit per layer: a ray cast with one mask ignores the other's surfaces, so road and water can
// be told apart even where one lies above the other.
constexpr int kRoadMask = 1 << 7;
constexpr int kWaterMask = 1 << 4;

class LevelScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Reset();
        Game::RegisterAssetTypes();
    }
    void TearDown() override {
        // The scene objects go before the assets they were built from are unloaded.
        engine::Runtime::Reset();
        asset::AssetDatabase::UnloadAll();
    }
    // With activate false the objects exist for inspection only; with true the level comes to life
    // and its manager registers as current. The scene pointer is good only until the next
    // Runtime::Reset.
    static engine::Scene* Build(const std::string& name, const asset::SceneAsset& asset, bool activate) {
        engine::Scene* scene = engine::Scene::Create(name);
        asset.Build(*scene, activate);
        return scene;
    }
    // Casts straight down for 300 m, so from a height of 100 it reaches down to -200. Trigger
    // colliders count as hits too. y is written even on a miss, so it means something only when
    // the result is true.
    static bool Hits(const Vector3& from, int mask, float& y) {
        physics::RaycastHit hit;
        const bool found = physics::Physics::Raycast(from, Vector3::down, hit, 300.0f, mask,
                                                     physics::QueryTriggerInteraction::Collide);
        y = hit.point.y;
        return found;
    }
};

// Every level the game setting counts, loaded as the level flow loads it: one manager that becomes
// current, sane fields, contents that match the type, a road under the car from behind the start
// line to the acceleration end, and on Water levels water from there to the race end.
TEST_F(LevelScenesTest, EveryCountedLevelLoadsWithOneSaneManagerOnARoadIntoItsArea) {
    auto setting = asset::AssetDatabase::Load<Game::GameSetting>("Assets/Game/Setting/GameSetting.asset");
    ASSERT_NE(setting, nullptr);
    ASSERT_GE(setting->LevelsCount(), 3) << "at least the four water levels";
    // The upper bound is included because level 0 is not part of the count: a LevelsCount of 3
    // loads Lv0 to Lv3, four levels.
    for (int level = 0; level <= setting->LevelsCount(); ++level) {
        SCOPED_TRACE("Lv" + std::to_string(level));
        const std::string path = "Assets/Game/Scene/Lv" + std::to_string(level) + ".scene";
        auto asset = asset::AssetDatabase::Load<asset::SceneAsset>(path);
        ASSERT_NE(asset, nullptr);
        // The reset that follows removes this first copy. Otherwise the active build would share
        // the world with a second manager.
        EXPECT_TRUE(Game::Level::CheckLevelScene(*Build("Check", *asset, false)).empty());
        engine::Runtime::Reset();

        Build("Lv" + std::to_string(level), *asset, true);
        SceneManager* m = SceneManager::Current();
        ASSERT_NE(m, nullptr);
        // Called before any position is read, as this stands in for the level flow's own call once
        // a scene has loaded.
        m->OnSceneLoadComplete();
        // A new player starts on water, and the second race is on water too.
        if (level <= 1) {
            EXPECT_EQ(m->LevelType(), LevelType::Water);
        }
        const Vector3 start = m->StartPosition();
        float y = 0.0f;
        // Flat up to the last 20 m, where slope and air levels raise their take-off ramp.
        for (float z = start.z - 20.0f; z < m->AccelerationEndPositionZ() - 0.5f; z += 5.0f) {
            // The ray starts 6 m above the start height, and a miss ends the test because y would
            // be useless in the comparison below.
            ASSERT_TRUE(Hits({0.0f, start.y + 6.0f, z}, kRoadMask, y)) << "no road at z " << z;
            // With an acceleration end at 100, the height is checked for z below 80, while a road
            // has to be present at every sample below 99.5.
            if (z < m->AccelerationEndPositionZ() - 20.0f) {
                EXPECT_NEAR(y, start.y - 0.55f, 0.05f) << "at z " << z;
            }
        }
        if (m->LevelType() == LevelType::Slope) {
            // The loop below samples from 30 m past the acceleration end, which leaves out the
            // take-off gap, to 20 m past the race end, so a car that overruns still has ground
            // under it.
            ASSERT_NE(Game::Level::Slope::Current(), nullptr);
            // One surface from the landing down to the race end.
            for (float z = m->AccelerationEndPositionZ() + 30.0f; z < m->RaceEndPositionZ() + 20.0f;
                 z += 5.0f)
                ASSERT_TRUE(Hits({0.0f, 100.0f, z}, kRoadMask, y)) << "no slope at z " << z;
        }
        // Slope and air levels end on something to stop on (water levels in their pool).
        if (m->LevelType() != LevelType::Water) {
            // Sampled 1 m short of the race end, so the ray does not land exactly on the edge of a
            // surface.
            EXPECT_TRUE(Hits({0.0f, 100.0f, m->RaceEndPositionZ() - 1.0f}, kRoadMask, y));
        }
        if (m->LevelType() == LevelType::Water) {
            auto* water = Game::Level::WaterArea::Current();
            // Ends the test when there is no water area, since the end of the pool is read from it
            // in the lines below.
            ASSERT_NE(water, nullptr);
            // Covering the pool is what completes the race (progress 1 at the race end).
            EXPECT_NEAR(water->WaterAreaEndZ(), m->RaceEndPositionZ(), 0.01f);
            // The area's length is stored separately from its two ends, so the three can drift
            // apart when a level is edited: ends at 100 and 150 need a length of 50.
            EXPECT_NEAR(m->RaceEndPositionZ() - m->AccelerationEndPositionZ(), m->DecelerationAreaLength(),
                        0.01f);
            // Starts half a metre inside the area, where the road loop stopped half a metre before
            // it, so neither ray falls on the seam.
            for (float z = m->AccelerationEndPositionZ() + 0.5f; z < water->WaterAreaEndZ(); z += 5.0f)
                ASSERT_TRUE(Hits({0.0f, 5.0f, z}, kWaterMask, y)) << "no water at z " << z;
            // A car that covers the pool comes out on the shore.
            EXPECT_TRUE(Hits({0.0f, 5.0f, water->WaterAreaEndZ() + 15.0f}, kRoadMask, y));
        }
        // The first visit's tour: cameras on the flight path, looking at its travelling point, their
        // marks in flight order.
        auto* tour = Game::GameCamera::PanoramaCameraController::Current();
        ASSERT_NE(tour, nullptr);
        ASSERT_GE(tour->panoramaVirtualCameras.size(), 2u);
        ASSERT_NE(tour->virtualCameraSmoothPath.get(), nullptr);
        ASSERT_NE(tour->panoramaCameraLookAtPointDollyCart.get(), nullptr);
        // Below any valid mark, so the first camera may sit at path position 0. The comparison is
        // strict, so two cameras on the same mark fail as well.
        float mark = -1.0f;
        for (const auto& camera : tour->panoramaVirtualCameras) {
            ASSERT_NE(camera.get(), nullptr);
            auto* dolly = camera->gameObject()->GetComponent<vcam::TrackedDolly>();
            ASSERT_NE(dolly, nullptr);
            // Compares pointers: each camera has to ride the very path the controller holds, not
            // another one of the same shape.
            EXPECT_EQ(dolly->path.get(), tour->virtualCameraSmoothPath.get());
            EXPECT_EQ(camera->lookAt.get(), tour->panoramaCameraLookAtPointDollyCart->transform());
            EXPECT_GT(dolly->pathPosition, mark);
            mark = dolly->pathPosition;
        }
        EXPECT_GT(tour->panoramaVirtualCameraMoveTime, 0.0f);
        std::vector<engine::GameObject*> roots;
        // Only the top objects are searched, so a race end sign placed under a parent is not
        // counted and the level fails with 0 signs.
        engine::Scene::GetActive()->GetRootGameObjects(roots);
        int signs = 0;
        for (auto* root : roots)
            if (auto* sign = root->GetComponent<Game::Level::RaceEndIndicator>()) {
                ++signs;
                EXPECT_NEAR(sign->transform()->position().z, m->RaceEndPositionZ(), 0.01f);
            }
        EXPECT_EQ(signs, 1);
        // The level is unloaded while its objects still exist; the reset then destroys them. The
        // null check below makes sure that the next level cannot pass on this one's manager.
        m->OnSceneUnLoad();
        engine::Runtime::Reset();
        EXPECT_EQ(SceneManager::Current(), nullptr);
    }
}

// Small broken levels: each names the fault, on the object and field it is about.
TEST_F(LevelScenesTest, ABrokenLevelIsRefusedWithWhatIsWrong) {
    const std::string water =
        R"({"name": "Pool", "components": [{"type": "WaterArea", "fields": {"waterAreaEndZ": 150}}]})";
    // Joins the JSON of a manager object from its parts. sceneElements comes first, and the comma
    // after it is added only when more fields follow: manager("") yields just "sceneElements": [],
    // which leaves every other field at its default.
    auto manager = [](const std::string& fields, const std::string& elements = "[]") {
        return R"({"name": "Level", "components": [{"type": "SceneManager", "fields": {"sceneElements": )" +
               elements + (fields.empty() ? "" : ", ") + fields + "}}]}";
    };
    // Consistent numbers: 150 - 100 = 50. They name no levelType, and the default is Water, so a
    // case for another type adds the field itself, which also spares it the need for a pool.
    const std::string good =
        R"("accelerationEndPositionZ": 100, "raceEndPositionZ": 150, "decelerationAreaLength": 50)";
    // fault is a part of the expected message, so a case can leave out the object's name or the
    // rest of the sentence. An empty one means that the checker must report nothing.
    struct Case {
        const char* what;
        std::string objects;
        const char* fault; // empty: no fault
    } cases[] = {
        {"a sound water level", manager(good, R"(["Pool"])") + "," + water, ""},
        {"an air level with no water", manager(good + R"(, "levelType": 2)"), ""},
        {"no manager", water, "the level needs exactly one SceneManager, the scene has 0"},
        {"two managers", manager(good) + "," + manager(good), "the scene has 2"},
        {"defaults: nothing ahead of the start", manager(""),
         "Level (SceneManager): accelerationEndPositionZ: 0 is not ahead of the start position's z 0"},
        {"race end behind",
         manager(R"("accelerationEndPositionZ": 100, "raceEndPositionZ": 100, "levelType": 2)"),
         "raceEndPositionZ: 100 is not ahead of accelerationEndPositionZ 100"},
        {"empty area",
         manager(
             R"("accelerationEndPositionZ": 100, "raceEndPositionZ": 150, "decelerationAreaLength": 0, "levelType": 2)"),
         "decelerationAreaLength: 0 must be above 0"},
        {"endless", manager(R"("accelerationEndPositionZ": "Infinity", "levelType": 2)"),
         "is not a finite number"},
        {"negative reward", manager(good + R"(, "baseReward": -5, "levelType": 2)"),
         "baseReward: -5 is negative"},
        {"water without water", manager(good), "levelType Water needs one WaterArea, the scene has 0"},
        {"water behind the start of the area",
         manager(good, R"(["Pool"])") + "," +
             R"({"name": "Pool", "components": [{"type": "WaterArea", "fields": {"waterAreaEndZ": 90}}]})",
         "Pool (WaterArea): waterAreaEndZ: 90 is not ahead of accelerationEndPositionZ 100"},
        {"a slope level with water", manager(good + R"(, "levelType": 1)", R"(["Pool"])") + "," + water,
         "levelType Slope holds a WaterArea (Pool)"},
        {"a sound slope level",
         manager(good + R"(, "levelType": 1)", R"(["Hill"])") + "," +
             R"({"name": "Hill", "components": [{"type": "Slope", "fields": {"slopeSetting": "Assets/Game/Setting/Track/SlopeSetting.asset"}}]})",
         ""},
        {"a slope level without a slope", manager(good + R"(, "levelType": 1)"),
         "levelType Slope needs one Slope, the scene has 0"},
        {"a slope without its tuning",
         manager(good + R"(, "levelType": 1)", R"(["Hill"])") + "," +
             R"({"name": "Hill", "components": [{"type": "Slope"}]})",
         "Hill (Slope): slopeSetting: none is set"},
        {"an air level with a slope",
         manager(good + R"(, "levelType": 2)", R"(["Hill"])") + "," +
             R"({"name": "Hill", "components": [{"type": "Slope"}]})",
         "levelType Air holds a Slope (Hill)"},
        {"an element left out", manager(good) + "," + water,
         "sceneElements: the scene element on \"Pool\" is not listed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto asset =
            asset::SceneAsset::Parse("Assets/Game/Scene/Lv9.scene", R"({"objects": [)" + c.objects + "]}");
        ASSERT_NE(asset, nullptr);
        // The level is built inactive, since a broken one only has to be read by the checker, not
        // run.
        const auto faults = Game::Level::CheckLevelScene(*Build("Lv9", *asset, false));
        if (std::string(c.fault).empty()) {
            // front() on an empty list would be undefined, but the message is evaluated only when
            // the check fails, and then the list has an entry.
            EXPECT_TRUE(faults.empty()) << faults.front();
        } else {
            ASSERT_FALSE(faults.empty());
            // One mistake can cause several faults: with all defaults the race end is not ahead of
            // the acceleration end either. It is enough that one of the messages contains the
            // expected text.
            bool named = false;
            for (const auto& f : faults)
                named = named || f.find(c.fault) != std::string::npos;
            EXPECT_TRUE(named) << "got: " << faults.front();
        }
        // Without this the next case would find this one's managers and water areas as well, and
        // the "exactly one" counts would be wrong.
        engine::Runtime::Reset();
    }
}

TEST_F(LevelScenesTest, OnlyLevelScenePathsAreChecked) {
    // A level path needs the Scene folder, the .scene ending and a number after Lv without a
    // leading zero: Lv0 and Lv12 count, while Lv01, LvX and a bare Lv do not.
    struct Case {
        const char* path;
        bool level;
    } cases[] = {{"Assets/Game/Scene/Lv0.scene", true},   {"Assets/Game/Scene/Lv12.scene", true},
                 {"Assets/Game/Scene/Lv.scene", false},   {"Assets/Game/Scene/Lv01.scene", false},
                 {"Assets/Game/Scene/LvX.scene", false},  {"Assets/Game/Scene/WaterDemo.scene", false},
                 {"Assets/Game/Entity/Lv1.scene", false}, {"Assets/Game/Scene/Lv1.prefab", false}};
    for (const Case& c : cases)
        EXPECT_EQ(Game::Level::IsLevelScenePath(c.path), c.level) << c.path;
}

} // namespace
