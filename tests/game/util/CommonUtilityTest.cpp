/*
 * Checks the static helpers of CommonUtility against the engine layer: screen shape, camera
 * viewport, safe area, hashing, shuffling, pooled records, overlap queries and coroutines. The
 * runtime, the reference pools and the random state are shared by the whole process, so the
 * fixture resets them before a test and the first two again after it. Inputs go in through the
 * engine's own setters, such as the screen size, and results are read back from the helper or from
 * the object it changed. The coroutine facade is tested twice, first without its system and then
 * with the system created.
 */
#include "game/util/CommonUtility.h"
#include "game/core/CoroutineSystem.h"
#include "game/core/SystemEntry.h"
#include "game/entity/EntityComponentBase.h"
#include "game/util/GameLayer.h"
#include "game/util/GameLayerMask.h"
#include "platform/app/IReference.h"
#include "platform/app/ReferencePool.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

using Game::Utility::CommonUtility;

namespace {

class CommonUtilityTest : public ::testing::Test {
protected:
    // Pools outlive a test: a record released by an earlier test (or an earlier --gtest_repeat
    // pass) would come back cleared.
    void SetUp() override {
        engine::Runtime::Reset();
        fw::ReferencePool::ClearAll();
        // A fixed seed repeats the same draws on each run, so the frequency checks cannot fail now
        // and then by chance.
        math::Random::InitState(7);
    }
    void TearDown() override {
        engine::Runtime::Reset();
        fw::ReferencePool::ClearAll();
    }
};

TEST_F(CommonUtilityTest, ScreenShapeAgainstTheNineBySixteenDesign) {
    // The scale is the design ratio 9/16 divided by the screen's ratio, held at 1 when the screen
    // is no wider than the design. For 1536x2048 that is 0.5625 / 0.75 = 0.75, and the centred
    // column starts at (1 − 0.75) / 2 = 0.125. For 1920x1080 it is 0.5625 / 1.7778 = 0.3164,
    // starting at 0.3418.
    struct Case {
        int width, height;
        bool wide;
        float scale;
        math::Rect viewport;
    };
    const std::vector<Case> cases = {
        {1080, 1920, false, 1.0f, {0.0f, 0.0f, 1.0f, 1.0f}},    // exactly 9:16
        {1080, 2400, false, 1.0f, {0.0f, 0.0f, 1.0f, 1.0f}},    // taller
        {1536, 2048, true, 0.75f, {0.125f, 0.0f, 0.75f, 1.0f}}, // a tablet: a centred column
        {1920, 1080, true, 0.31640625f, {0.341796875f, 0.0f, 0.31640625f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Screen::SetSize(c.width, c.height);
        EXPECT_EQ(CommonUtility::IsWidthScreen(), c.wide);
        EXPECT_FLOAT_EQ(CommonUtility::WidthScreenWidthScale(), c.scale);
        const math::Rect r = CommonUtility::AdaptedCameraRect();
        EXPECT_FLOAT_EQ(r.x, c.viewport.x);
        EXPECT_FLOAT_EQ(r.y, c.viewport.y);
        EXPECT_FLOAT_EQ(r.width, c.viewport.width);
        EXPECT_FLOAT_EQ(r.height, c.viewport.height);
    }
}

TEST_F(CommonUtilityTest, CameraRectAdapteGivesTheColumnOnlyOnWideScreens) {
    engine::Scene::Create("Level");
    auto* camera = engine::GameObject::Create("Main")->AddComponent<engine::Camera>();
    // Values that match neither the full viewport nor the column, so a call that leaves the camera
    // alone can be told from one that resets it.
    camera->rect = {0.1f, 0.2f, 0.3f, 0.4f};
    engine::Screen::SetSize(1080, 1920);
    CommonUtility::CameraRectAdapte(camera);
    EXPECT_FLOAT_EQ(camera->rect.x, 0.1f) << "a 9:16 screen leaves the viewport alone";
    engine::Screen::SetSize(1536, 2048);
    CommonUtility::CameraRectAdapte(camera);
    EXPECT_FLOAT_EQ(camera->rect.x, 0.125f);
    EXPECT_FLOAT_EQ(camera->rect.width, 0.75f);
    EXPECT_FLOAT_EQ(camera->rect.height, 1.0f);
    // Restoring gives the full viewport; it does not bring back the rectangle the camera had
    // before it was adapted.
    CommonUtility::RestoreCameraRect(camera);
    EXPECT_FLOAT_EQ(camera->rect.x, 0.0f);
    EXPECT_FLOAT_EQ(camera->rect.width, 1.0f);
    CommonUtility::CameraRectAdapte(nullptr);
    CommonUtility::RestoreCameraRect(nullptr);
}

TEST_F(CommonUtilityTest, ClearAsksForTransparentBlack) {
    engine::RenderTexture rt(64, 32);
    CommonUtility::Clear(&rt);
    // The clear is recorded on the texture as a request, so no pixels are read. The assertion ends
    // the test if there is none, because the next line dereferences the optional.
    ASSERT_TRUE(rt.pendingClear().has_value());
    EXPECT_EQ(*rt.pendingClear(), (math::Color{0, 0, 0, 0}));
    CommonUtility::Clear(nullptr);
}

TEST_F(CommonUtilityTest, ANotchIsASafeAreaSmallerThanTheScreen) {
    engine::Screen::SetSize(1080, 2400);
    EXPECT_FALSE(CommonUtility::ScreenHaveNotch()); // safe area follows the size
    engine::Screen::SetSafeArea({0.0f, 0.0f, 1080.0f, 2400.0f});
    EXPECT_FALSE(CommonUtility::ScreenHaveNotch());
    // Here 66 is lost at one end and 2400 − 66 − 2260 = 74 at the other; the next case loses 40 on
    // each side, so a cut in either direction counts.
    engine::Screen::SetSafeArea({0.0f, 66.0f, 1080.0f, 2260.0f});
    EXPECT_TRUE(CommonUtility::ScreenHaveNotch());
    engine::Screen::SetSafeArea({40.0f, 0.0f, 1000.0f, 2400.0f});
    EXPECT_TRUE(CommonUtility::ScreenHaveNotch());
}

TEST_F(CommonUtilityTest, PlaceSuffixes) {
    const std::vector<std::pair<int, std::string>> cases = {{1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},
                                                            {11, "th"}, {12, "th"}, {21, "th"}, {22, "th"},
                                                            {0, "th"},  {-1, "th"}};
    for (const auto& [place, suffix] : cases)
        EXPECT_EQ(CommonUtility::GetPlaceSuffix(place), suffix) << place;
}

TEST_F(CommonUtilityTest, CombineHashCodesWrapsLikeThirtyTwoBitArithmetic) {
    // The first code is multiplied by 33 and the second is XORed in, so (2, 5) gives 66 ^ 5 = 71
    // and a second code of 0 leaves the product as it is.
    EXPECT_EQ(CommonUtility::CombineHashCodes(1, 0), 33);
    EXPECT_EQ(CommonUtility::CombineHashCodes(2, 5), 66 ^ 5);
    EXPECT_EQ(CommonUtility::CombineHashCodes(-1, 0), -33);
    // 0x7FFFFFFF · 33 = 0x10_7FFF_FFDF; the low 32 bits remain.
    EXPECT_EQ(CommonUtility::CombineHashCodes(INT_MAX, 0), static_cast<int>(0x7FFFFFDFu));
}

TEST_F(CommonUtilityTest, RandomBooleanGivesBothAnswers) {
    std::set<bool> seen;
    for (int i = 0; i < 100; ++i)
        seen.insert(CommonUtility::RandomBoolean());
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(CommonUtilityTest, UtcNowIsTheCurrentUnixTimeInWholeSeconds) {
    const double now = CommonUtility::UtcNow();
    // The cast to an integer drops any fraction, so the two sides are equal only for whole
    // seconds.
    EXPECT_EQ(now, static_cast<double>(static_cast<long long>(now)));
    EXPECT_GT(now, 1.7e9); // after 2023
}

// ShuffleArray is Fisher–Yates from an index: every ordering of the shuffled part comes out about
// equally often, including ones that leave elements in place, and the part before the index never
// moves. (A pick of j outside [i, n − 1] would favour some orderings by about a tenth.)
TEST_F(CommonUtilityTest, ShuffleArrayPermutesOnlyFromTheStartIndexAndDrawsEveryOrderingEquallyOften) {
    constexpr int kRuns = 12000;
    std::map<std::vector<int>, int> orderings;
    for (int run = 0; run < kRuns; ++run) {
        // 9 and 8 lie before the start index and must stay; 0, 1 and 2 are the part that is
        // shuffled.
        std::vector<int> v = {9, 8, 0, 1, 2};
        CommonUtility::ShuffleArray(v, 2);
        EXPECT_EQ(v[0], 9);
        EXPECT_EQ(v[1], 8);
        ++orderings[{v[2], v[3], v[4]}];
    }
    EXPECT_EQ(orderings.size(), 6u); // all 3! orderings, the identity among them
    // Each of the 6 orderings is expected 2000 times with a standard deviation of about 41, so 120
    // allows for roughly three deviations. A bias of a tenth would shift a count by about 200 and
    // fail.
    for (const auto& [ordering, count] : orderings)
        EXPECT_NEAR(count, kRuns / 6, 120);
}

TEST_F(CommonUtilityTest, ShuffleArrayEdgeCasesChangeNothing) {
    struct Case {
        const char* name;
        std::vector<int> values;
        int start;
    };
    const std::vector<Case> cases = {
        {"start equal to the count", {1, 2, 3, 4}, 4},
        {"start past the count", {1, 2, 3, 4}, 9},
        {"one element", {5}, 0},
        {"empty", {}, 0},
    };
    for (const Case& c : cases) {
        std::vector<int> v = c.values;
        CommonUtility::ShuffleArray(v, c.start);
        EXPECT_EQ(v, c.values) << c.name;
    }
    int plain[3] = {1, 2, 3};
    CommonUtility::ShuffleArray(plain, 3);
    EXPECT_EQ(plain[0], 1);
    std::vector<int> v = {1, 2, 3};
    // A start past the end is harmless, but a negative one is rejected with an exception.
    EXPECT_THROW(CommonUtility::ShuffleArray(v, -1), std::out_of_range);
}

// A pooled entity component: the factory marks it, so its entity returns it to the pool.
class PooledMarker final : public Game::Entity::EntityComponentBase, public fw::IReference {
public:
    static int UniqueId() { return Game::UniqueIdGenerator::Of<PooledMarker>(); }
    int ID() const override { return UniqueId(); }
    void Clear() override {}
};

// A new record holds 1 and a cleared one holds 0, so the value shows whether the pool handed out a
// fresh or a recycled object.
struct PlainRecord final : fw::IReference {
    int value = 1;
    void Clear() override { value = 0; }
};

TEST_F(CommonUtilityTest, ComponentsFromTheReferencePoolAreMarked) {
    PooledMarker* marker = CommonUtility::CreateComponentFromReferencePool<PooledMarker>();
    EXPECT_TRUE(marker->IsCreatedFromReferencePool());
    Game::Entity::EntityComponentBase::Dispose(marker); // back to the pool it came from
    // The count is exactly 1 only because the fixture emptied the pools first. The next request
    // must then return this same object.
    EXPECT_EQ(fw::ReferencePool::GetInfo<PooledMarker>().unusedReferenceCount, 1);
    EXPECT_EQ(CommonUtility::CreateComponentFromReferencePool<PooledMarker>(), marker);
    Game::Entity::EntityComponentBase::Dispose(marker);

    // This type is no entity component and has no mark to set, yet the same helper must create it;
    // it goes back through the pool directly, not through Dispose.
    PlainRecord* record = CommonUtility::CreateComponentFromReferencePool<PlainRecord>();
    EXPECT_EQ(record->value, 1);
    fw::ReferencePool::Release(record);
}

// The water detector's query: one box on the Water layer among others, found through the shared
// one-entry buffer with the Water mask.
TEST_F(CommonUtilityTest, TheOneColliderCacheReceivesTheHitOfAMaskedOverlapQuery) {
    engine::Scene* level = engine::Scene::Create("Level");
    // The boxes all stay where they are created, so they occupy the same space and the layer mask
    // alone decides which one the query reports.
    auto makeBox = [level](const char* name, int layer) {
        engine::GameObject* go = engine::GameObject::Create(name, level);
        go->SetLayer(layer);
        auto* box = go->AddComponent<physics::BoxCollider>();
        box->SetSize({20, 2, 20});
        return box;
    };
    makeBox("Road", Game::Utility::GameLayer::Road);
    physics::BoxCollider* water = makeBox("WaterVolume", Game::Utility::GameLayer::Water);
    makeBox("Body", Game::Utility::GameLayer::Car);

    auto& cache = CommonUtility::CacheOneColliderArray;
    // The buffer is shared, so an old pointer is removed first; otherwise it could pass for a hit.
    cache[0] = nullptr;
    const int found = physics::Physics::OverlapBox({0, 0.5f, 0}, {1, 1, 1}, math::Quaternion::identity, cache,
                                                   Game::Utility::GameLayerMask::Water);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(cache[0], water);
    // Leaves no pointer in the shared buffer to a box that the teardown is about to remove.
    cache[0] = nullptr;
}

// Endless on purpose, so it ends only when something stops it. The counter is held by reference
// and must outlive the routine.
engine::IEnumerator CountFrames(int& steps) {
    for (;;) {
        ++steps;
        co_yield nullptr;
    }
}

TEST_F(CommonUtilityTest, RoutineFacadeDoesNothingWithoutTheRoutineSystem) {
    int steps = 0;
    EXPECT_EQ(CommonUtility::StartCoroutine(CountFrames(steps)), nullptr);
    // The counter is still 0, so the body of the routine was never entered.
    EXPECT_EQ(steps, 0);
    CommonUtility::StopCoroutine(nullptr);
    CommonUtility::KillCoroutine(nullptr);
}

TEST_F(CommonUtilityTest, RoutineFacadeForwardsToTheRoutineSystem) {
    engine::Scene* launch = engine::Scene::Create("Launch");
    engine::GameObject::Create("SystemEntry", launch)->AddComponent<Game::SystemEntry>();
    Game::SystemBase::Create<Game::GameSystem::CoroutineSystem>();
    engine::GameObject* item = engine::GameObject::Create("Item", launch);

    int steps = 0;
    engine::Ref<engine::Coroutine> routine = CommonUtility::StartCoroutine(CountFrames(steps));
    ASSERT_TRUE(routine);
    // No frame has been run yet: starting a routine already carries it to its first yield.
    EXPECT_EQ(steps, 1);
    CommonUtility::BindTarget(routine.get(), item);
    EXPECT_EQ(Game::GameSystem::CoroutineSystem::Get()->BoundRoutine(item), routine.get());
    // The kill goes by the object, so it reaches the routine only through the binding made above.
    // The reference held here lets the state be read afterwards.
    CommonUtility::KillCoroutine(item);
    EXPECT_FALSE(routine->isRunning());
}

} // namespace
