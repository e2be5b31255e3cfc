/*
 * Loads and unloads small scenes written as JSON and follows each request until it is answered,
 * frame by frame. Requests go in either through awaitables or through the system's callbacks,
 * whose records come from a reference pool. The tests therefore check the outcome, the current
 * level descriptor and the number of records still in use. Nothing finishes inside the requesting
 * call, so frames have to be run before results are read.
 */
#include "tests/game/core/LaunchFixture.h"

#include "game/core/SystemBase.h"
#include "game/level/SceneElement.h"
#include "game/level/SceneManager.h"
#include "game/level/SceneSystem.h"
#include "game/level/SceneUtility.h"
#include "platform/app/SceneEvents.h"
#include "platform/asset/TypeRegistry.h"
#include "platform/engine/Application.h"
#include "platform/engine/FieldVisitor.h"

#include <memory>
#include <string>
#include <vector>

using Game::Level::LevelType;
using Game::Level::SceneManager;
using Game::Level::SceneSystem;
using Game::Level::SceneUtility;

namespace {

// Shared by the note elements because the loader builds them from asset text, leaving the test no
// chance to hand them a journal. SetUp empties it before each test.
std::vector<std::string> notes;

class NoteElement final : public Game::Level::SceneElement {
public:
    std::string label;
    // The name given here has to match the key under "fields" in the scene text.
    void Visit(engine::FieldVisitor& v) override { v.Field("label", label); }
    void OnSceneLoadComplete() override { notes.push_back(label + ".load"); }
    void OnSceneUnLoad() override { notes.push_back(label + ".unload"); }
    void OnRaceStartReload() override { notes.push_back(label + ".reload"); }
};

class SceneSystemTest : public GameTest::LaunchFixture {
protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        notes.clear();
        // The component types are registered before any scene is loaded, since the assets refer to
        // them only by their type strings.
        Game::Level::RegisterAssetTypes();
        asset::TypeRegistry::RegisterComponent<NoteElement>("NoteElement");
        Write(
            "Assets/Game/Entity/Track/Pool.prefab",
            R"({"root": {"name": "Pool", "components": [{"type": "NoteElement", "fields": {"label": "pool"}}]}})");
        // Lv1 names its scene elements in the order Pool, Ramp, and that order decides the order
        // of the notes. Pool comes from the prefab and Ramp from the scene itself, so both sources
        // are covered. The reward multiplier is left out on purpose, to see its default.
        Write("Assets/Game/Scene/Lv1.scene", R"({"objects": [
  {"name": "Level", "components": [{"type": "SceneManager", "fields": {
      "accelerationEndPositionZ": 120, "raceEndPositionZ": 400, "baseReward": 300, "levelType": 2,
      "startPosition": [0, 0.5, 2], "sceneElements": ["Pool", "Ramp"]}}]},
  {"template": "Assets/Game/Entity/Track/Pool.prefab"},
  {"name": "Ramp", "components": [{"type": "NoteElement", "fields": {"label": "ramp"}}]}
]})");
        Write("Assets/Game/Scene/Lv2.scene",
              R"({"objects": [{"name": "Level", "components": [{"type": "SceneManager"}]}]})");
        // Valid JSON with a word where baseReward needs a whole number, so the failure comes from
        // filling in the field and not from reading the file.
        Write(
            "Assets/Game/Scene/Broken.scene",
            R"({"objects": [{"name": "Level", "components": [{"type": "SceneManager", "fields": {"baseReward": "lots"}}]}]})");
        system = Game::SystemBase::Create<SceneSystem>();
    }
    SceneSystem* system = nullptr;
};

} // namespace

TEST_F(SceneSystemTest, ALevelSceneLoadsOverFramesWithProgressAndItsDescriptor) {
    std::vector<float> progress;
    auto load = SceneUtility::LoadSceneAsync("Lv1", [&](float p) { progress.push_back(p); });
    EXPECT_FALSE(load.IsCompleted());
    RunFrame();
    EXPECT_FALSE(load.IsCompleted()) << "the file is read in one frame, the objects built in the next";
    // The added 1 stands for the RunFrame above, so the total covers the whole load.
    const int frames = 1 + RunUntil([&] { return load.IsCompleted(); });
    EXPECT_GE(frames, 2);
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    // Exactly two reports are expected, so a change in how loading is divided into phases shows up
    // here.
    EXPECT_EQ(progress, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_TRUE(scenes->SceneIsLoaded("Assets/Game/Scene/Lv1.scene"));

    SceneManager* level = SceneManager::Current();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->AccelerationEndPositionZ(), 120.0f);
    EXPECT_EQ(level->RaceEndPositionZ(), 400.0f);
    EXPECT_EQ(level->BaseReward(), 300);
    EXPECT_EQ(level->RewardMultiplier(), 1.5f) << "a default the scene leaves alone";
    EXPECT_EQ(level->DecelerationAreaLength(), 1.0f);
    EXPECT_EQ(level->LevelType(), LevelType::Air);
    EXPECT_EQ(level->StartPosition(), math::Vector3(0, 0.5f, 2));
    ASSERT_EQ(level->SceneElements().size(), 2u);
    // The level passes each call on to its elements in list order. Loading the scene does not do
    // this by itself: the exact comparison below would otherwise find a second set of load notes.
    level->OnSceneLoadComplete();
    level->OnRaceStartReload();
    EXPECT_EQ(notes, (std::vector<std::string>{"pool.load", "ramp.load", "pool.reload", "ramp.reload"}));

    // Unloading clears the descriptor once the scene's objects are released.
    level->OnSceneUnLoad();
    auto unload = SceneUtility::UnloadSceneAsync("Lv1");
    EXPECT_FALSE(unload.IsCompleted()) << "not inside the call";
    RunUntil([&] { return unload.IsCompleted(); });
    EXPECT_TRUE(unload.IsCompletedSuccessfully());
    RunFrame();
    EXPECT_EQ(SceneManager::Current(), nullptr);
    EXPECT_FALSE(scenes->SceneIsLoaded("Assets/Game/Scene/Lv1.scene"));
}

TEST_F(SceneSystemTest, AFailedLoadEndsTheAwaitableWithAnErrorAndIsLogged) {
    // Both requests are started before any frame runs, so two failures of different kinds are
    // under way together: one file has a bad field, the other does not exist.
    auto broken = SceneUtility::LoadSceneAsync("Broken", nullptr);
    auto missing = SceneUtility::LoadSceneAsync("Lv99", nullptr);
    RunUntil([&] { return broken.IsCompleted() && missing.IsCompleted(); });
    ASSERT_TRUE(broken.IsFaulted()) << "the level flow can report it instead of waiting for ever";
    EXPECT_TRUE(missing.IsFaulted());
    EXPECT_THROW(broken.Result(), std::runtime_error);
    EXPECT_TRUE(
        Logged("Load scene 'Assets/Game/Scene/Broken.scene' failed: Assets/Game/Scene/Broken.scene: Level "
               "(SceneManager): baseReward: expected a whole number, found \"lots\""));
    EXPECT_TRUE(Logged("Assets/Game/Scene/Lv99.scene: no such asset file"));
    EXPECT_EQ(SceneManager::Current(), nullptr) << "nothing of the broken scene stays";
    // A failed load has to return its callbacks record just as a successful one does, otherwise
    // the pool count would stay above zero.
    EXPECT_EQ(fw::ReferencePool::GetInfo<SceneSystem::LoadSceneCallbacks>().usingReferenceCount, 0);

    auto unload = SceneUtility::UnloadSceneAsync("Lv1");
    RunUntil([&] { return unload.IsCompleted(); });
    EXPECT_TRUE(unload.IsFaulted()) << "unloading a scene that is not loaded fails";
}

TEST_F(SceneSystemTest, CallbacksRecordsGoBackToThePoolAndForeignAnswersAreIgnored) {
    int completed = 0;
    // Both callables may be null; the load still runs and its record still goes back.
    system->LoadScene("Lv2", nullptr, nullptr);
    system->LoadScene(
        "Lv1", [&] { ++completed; }, nullptr);
    // Someone else's load through the framework: its answer reaches none of ours.
    scenes->LoadScene("Assets/Game/Scene/Lv1.scene", 0, std::string("not ours"));
    // Enough frames for both scenes to finish. The foreign request names a scene that our own call
    // is already loading, so it fails, and its user data is a string and not one of our records.
    // The count therefore stays at 1.
    RunFrames(8);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(fw::ReferencePool::GetInfo<SceneSystem::LoadSceneCallbacks>().usingReferenceCount, 0);
    EXPECT_TRUE(Logged("the scene is already being loaded"));

    system->UnloadScene("Lv2", nullptr);
    EXPECT_EQ(fw::ReferencePool::GetInfo<SceneSystem::UnloadSceneCallbacks>().usingReferenceCount, 0)
        << "an unload without a callable takes no record";
    RunFrames(2);
    EXPECT_FALSE(scenes->SceneIsLoaded("Assets/Game/Scene/Lv2.scene"));
}

TEST_F(SceneSystemTest, AGameQuitWithRequestsUnderWayGivesTheirRecordsBack) {
    system->LoadScene("Lv2", nullptr, nullptr);
    RunFrames(8);
    ASSERT_TRUE(scenes->SceneIsLoaded("Assets/Game/Scene/Lv2.scene"));
    // A load and an unload the game quits before they are answered: the registry drops its systems
    // without disabling them, and the callables (here holding a shared count) must not be kept.
    auto held = std::make_shared<int>(0);
    // No frame runs between these two requests and the quit, so both are still unanswered and each
    // holds one record.
    system->LoadScene(
        "Lv1", [held] { ++*held; }, nullptr);
    system->UnloadScene(
        "Lv2", [held] { ++*held; }, [held] { ++*held; });
    EXPECT_EQ(fw::ReferencePool::GetInfo<SceneSystem::LoadSceneCallbacks>().usingReferenceCount, 1);
    EXPECT_EQ(fw::ReferencePool::GetInfo<SceneSystem::UnloadSceneCallbacks>().usingReferenceCount, 1);
    // Quitting is announced before the runtime is torn down, the order in which a real quit
    // reaches the systems.
    engine::Application::NotifyQuitting();
    engine::Runtime::Reset();
    EXPECT_EQ(fw::ReferencePool::GetInfo<SceneSystem::LoadSceneCallbacks>().usingReferenceCount, 0);
    EXPECT_EQ(fw::ReferencePool::GetInfo<SceneSystem::UnloadSceneCallbacks>().usingReferenceCount, 0);
    // The three lambdas each held a copy of the pointer. A count of 1 means all three copies are
    // gone and only the local one is left.
    EXPECT_EQ(held.use_count(), 1) << "the requests' callables were let go";
    EXPECT_EQ(*held, 0) << "and none ran";
}

TEST_F(SceneSystemTest, ASceneAskedForTwiceLoadsOnceAndTheSecondRequestFails) {
    auto first = SceneUtility::LoadSceneAsync("Lv2", nullptr);
    auto again = SceneUtility::LoadSceneAsync("Lv2", nullptr);
    RunUntil([&] { return first.IsCompleted() && again.IsCompleted(); });
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(again.IsFaulted());
    EXPECT_TRUE(Logged("Load scene 'Assets/Game/Scene/Lv2.scene' failed: the scene is already being loaded"));
    // The refused request must not leave a second copy behind, so the loaded scenes are counted by
    // path.
    int copies = 0;
    for (int i = 0; i < engine::Scene::sceneCount(); ++i)
        if (engine::Scene::GetAt(i)->name() == "Assets/Game/Scene/Lv2.scene") ++copies;
    EXPECT_EQ(copies, 1);
}

TEST_F(SceneSystemTest, ASecondSceneManagerIsRefusedAndTheFirstStaysCurrent) {
    auto first = SceneUtility::LoadSceneAsync("Lv1", nullptr);
    RunUntil([&] { return first.IsCompleted(); });
    SceneManager* current = SceneManager::Current();
    // Lv2 brings its own SceneManager while Lv1 is still loaded. The test waits only for the
    // request to end and compares the pointer from before, whichever way the second load is
    // answered.
    auto second = SceneUtility::LoadSceneAsync("Lv2", nullptr);
    RunUntil([&] { return second.IsCompleted(); });
    EXPECT_EQ(SceneManager::Current(), current);
}
