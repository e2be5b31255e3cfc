/*
 * Checks the ExtensionUtility helpers for lists, particles, colours, transforms, hierarchies and
 * colliders, together with the range types used for drawing and limiting values. The fixture
 * resets the runtime, creates one scene and seeds the random generator, and most tests then build
 * a few objects and read their state after the call. Two themes recur: null arguments and null
 * list entries are passed over, and random helpers are judged over many draws by which results
 * appear. The hierarchy tests feed one helper's output into the next, creating a path, listing its
 * names and finding it again below a copy.
 */
#include "game/util/ExtensionUtility.h"
#include "game/util/RangeFloat.h"
#include "game/util/RangeFloatAttribute.h"
#include "game/util/RangeInt.h"
#include "game/util/RangeIntAttribute.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Scene.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using Game::Utility::ExtensionUtility;

namespace {

class ExtensionUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Reset();
        // Must follow the reset, which would discard a scene made earlier.
        scene = engine::Scene::Create("Level");
        // The seed is fixed so the counts of drawn orderings are the same on each run.
        math::Random::InitState(11);
    }
    void TearDown() override { engine::Runtime::Reset(); }

    engine::Scene* scene = nullptr;
};

// The number of cycles of the permutation that took `original` to `shuffled` (distinct values).
int CycleCount(const std::vector<int>& shuffled) {
    std::vector<bool> seen(shuffled.size(), false);
    int cycles = 0;
    for (std::size_t start = 0; start < shuffled.size(); ++start) {
        if (seen[start]) continue;
        ++cycles;
        // Follows one cycle until it returns to an index already seen; the outer loop then starts
        // the next cycle at the first index not yet visited.
        for (std::size_t i = start; !seen[i]; i = static_cast<std::size_t>(shuffled[i]))
            seen[i] = true;
    }
    return cycles;
}

TEST_F(ExtensionUtilityTest, ShuffleMovesEveryElementOfTheWholeList) {
    for (int run = 0; run < 300; ++run) {
        std::vector<int> v = {0, 1, 2, 3, 4, 5, 6};
        ExtensionUtility::Shuffle(v);
        for (int i = 0; i < 7; ++i)
            EXPECT_NE(v[static_cast<std::size_t>(i)], i) << "run " << run;
        // No element staying in place is not enough: {1, 0, 3, 2} moves everything but has two
        // cycles. A single cycle shows that each step swapped with a later element and never with
        // itself.
        EXPECT_EQ(CycleCount(v), 1); // one cycle through every element
    }
    // For three elements only the two rotations can come out, about equally often.
    constexpr int kRuns = 4000;
    std::map<std::vector<int>, int> orderings;
    for (int run = 0; run < kRuns; ++run) {
        std::vector<int> v = {0, 1, 2};
        // A count of −1 means the whole list, as in the call above that leaves the count out.
        ExtensionUtility::Shuffle(v, -1);
        ++orderings[v];
    }
    EXPECT_EQ(orderings.size(), 2u);
    // Each rotation is expected 2000 times with a standard deviation of about 32, so 150 is a
    // generous margin.
    for (const auto& [ordering, count] : orderings)
        EXPECT_NEAR(count, kRuns / 2, 150);
    EXPECT_EQ(orderings.count({1, 2, 0}) + orderings.count({2, 0, 1}), 2u);
}

TEST_F(ExtensionUtilityTest, ShuffleCountLimitsTheStepsToTheFirstElements) {
    struct Case {
        int shuffleCount;
        int steppedOver; // elements guaranteed to move
    };
    // The guaranteed number is the count capped at the list's length of 5, less one, and never
    // below 0: 3 gives 2, while 5 and 9 both give 4. A count of 0 or 1 leaves the list unchanged.
    const std::vector<Case> cases = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {5, 4}, {9, 4}};
    for (const Case& c : cases) {
        for (int run = 0; run < 100; ++run) {
            std::vector<int> v = {0, 1, 2, 3, 4};
            ExtensionUtility::Shuffle(v, c.shuffleCount);
            for (int i = 0; i < c.steppedOver; ++i)
                EXPECT_NE(v[static_cast<std::size_t>(i)], i) << c.shuffleCount;
            if (c.steppedOver == 0) {
                EXPECT_EQ(v, (std::vector<int>{0, 1, 2, 3, 4}));
            }
            // Sorting must give the original values back, which shows that none was lost or
            // duplicated.
            std::vector<int> sorted = v;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));
        }
    }
    std::vector<int> empty;
    ExtensionUtility::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
}

TEST_F(ExtensionUtilityTest, ParticleGroupsPlayStopAndClearWithTheirChildren) {
    auto make = [](engine::Transform* parent) {
        auto* go = parent ? engine::GameObject::Create("Fx", parent) : engine::GameObject::Create("Fx");
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->emission.rateOverTime = 100.0f;
        return ps;
    };
    engine::ParticleSystem* flame = make(nullptr);
    // A child of flame that is left out of the list, so whatever happens to it must have come
    // through its parent.
    engine::ParticleSystem* sparks = make(flame->transform());
    engine::ParticleSystem* smoke = make(nullptr);
    std::vector<engine::ParticleSystem*> fxs = {flame, nullptr, smoke};

    ExtensionUtility::Play(fxs);
    EXPECT_TRUE(flame->isPlaying() && sparks->isPlaying() && smoke->isPlaying());
    // At 100 particles per second, three frames of 0.05 s emit about 15, enough for some to be
    // alive when the group is stopped.
    engine::PlayerLoop::RunFrames(3, 0.05f);
    ExtensionUtility::Stop(fxs);
    EXPECT_FALSE(sparks->isEmitting());
    EXPECT_GT(sparks->particleCount(), 0) << "stopping lets the live particles finish";
    ExtensionUtility::Play(fxs);
    engine::PlayerLoop::RunFrames(2, 0.05f);
    // Played again first, so there is something to remove; unlike the plain stop, this leaves no
    // live particles.
    ExtensionUtility::StopAndClear(fxs);
    EXPECT_EQ(sparks->particleCount(), 0);
    EXPECT_TRUE(flame->isStopped() && sparks->isStopped() && smoke->isStopped());

    smoke->main.playOnAwake = true;
    ExtensionUtility::DisablePlayOnAwake(fxs);
    EXPECT_FALSE(smoke->main.playOnAwake);
    // Switching the object off and on would start the system again if the flag were still set, so
    // staying stopped shows that the change takes effect.
    smoke->gameObject()->SetActive(false);
    smoke->gameObject()->SetActive(true);
    EXPECT_TRUE(smoke->isStopped());
}

TEST_F(ExtensionUtilityTest, SetColorAsksForTheColour) {
    engine::RenderTexture rt(8, 8);
    // White with zero alpha differs from transparent black, so a helper that ignored its argument
    // would be noticed.
    ExtensionUtility::SetColor(&rt, {1, 1, 1, 0});
    ASSERT_TRUE(rt.pendingClear().has_value());
    EXPECT_EQ(*rt.pendingClear(), (math::Color{1, 1, 1, 0}));
    ExtensionUtility::SetColor(nullptr, {1, 1, 1, 0});
}

TEST_F(ExtensionUtilityTest, RandomOfARangeIncludesBothEnds) {
    std::set<int> seen;
    // With three equally likely values, 300 draws leave practically no chance of missing one, so
    // the set must hold both ends.
    for (int i = 0; i < 300; ++i) {
        const int v = ExtensionUtility::Random(Game::Utility::RangeInt{1, 3});
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST_F(ExtensionUtilityTest, RangeFloatContainsBothEndsAndDrawsInside) {
    const Game::Utility::RangeFloat range{2.0f, 4.0f};
    EXPECT_TRUE(range.Contain(2.0f));
    EXPECT_TRUE(range.Contain(4.0f));
    EXPECT_FALSE(range.Contain(1.999f));
    EXPECT_FALSE(range.Contain(4.001f));
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(range.Contain(range.RandomValue()));
}

TEST_F(ExtensionUtilityTest, RangeAttributesAllowBothEndsAndLimitToThem) {
    const Game::Utility::RangeFloatAttribute floats{0.5f, 2.0f};
    const Game::Utility::RangeIntAttribute ints{1, 10};
    struct Case {
        float value;
        bool allowed;
        float limited;
    };
    // Values on a bound are allowed and come back unchanged, while those just outside are moved to
    // the nearer bound: 0.49 becomes 0.5 and 2.01 becomes 2. The result is either the input or a
    // bound, so exact comparison works.
    for (const Case& c : std::vector<Case>{{0.5f, true, 0.5f},
                                           {2.0f, true, 2.0f},
                                           {1.0f, true, 1.0f},
                                           {0.49f, false, 0.5f},
                                           {2.01f, false, 2.0f}}) {
        EXPECT_EQ(floats.Allows(c.value), c.allowed) << c.value;
        EXPECT_EQ(floats.Limit(c.value), c.limited) << c.value;
    }
    EXPECT_TRUE(ints.Allows(1));
    EXPECT_TRUE(ints.Allows(10));
    EXPECT_FALSE(ints.Allows(11));
    EXPECT_EQ(ints.Limit(0), 1);
    EXPECT_EQ(ints.Limit(42), 10);
}

TEST_F(ExtensionUtilityTest, RandomElement) {
    const std::vector<engine::GameObject*> none;
    // With nothing to pick from, a list of pointers yields null instead of reading past the end.
    EXPECT_EQ(ExtensionUtility::RandomElement(none), nullptr);
    const std::vector<int> one = {7};
    EXPECT_EQ(ExtensionUtility::RandomElement(one), 7);
    const std::vector<int> three = {4, 5, 6};
    std::set<int> seen;
    for (int i = 0; i < 100; ++i)
        seen.insert(ExtensionUtility::RandomElement(three));
    EXPECT_EQ(seen, (std::set<int>{4, 5, 6}));
}

TEST_F(ExtensionUtilityTest, UnixTimestampsAreWholeSecondsRoundedDown) {
    using namespace std::chrono;
    const system_clock::time_point epoch{};
    struct Case {
        system_clock::time_point at;
        double expected;
    };
    // Rounding goes towards the earlier second, not towards zero: 1.9 s gives 1, but half a second
    // before the epoch gives −1. The last case drops its 999 ms and keeps the 12 hours.
    const std::vector<Case> cases = {
        {epoch, 0.0},
        {epoch + milliseconds(1900), 1.0},
        {epoch - milliseconds(500), -1.0},
        {sys_days{year{2020} / January / 1}, 1577836800.0},
        {sys_days{year{2024} / February / 29} + hours(12) + milliseconds(999), 1709208000.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtensionUtility::ConvertToUnixTimestamp(c.at), c.expected);
}

TEST_F(ExtensionUtilityTest, PathInSceneListsTheNamesFromTheRootEachFollowedByASlash) {
    // A null object gives a fixed text, so the result can be used in a message without a check
    // beforehand.
    EXPECT_EQ(ExtensionUtility::PathInScene(nullptr), "null game object");
    engine::GameObject* car = engine::GameObject::Create("Car01", scene);
    engine::GameObject* body = engine::GameObject::Create("Body", car->transform());
    engine::GameObject* point = engine::GameObject::Create("FrontForcePoint", body->transform());
    EXPECT_EQ(ExtensionUtility::PathInScene(car), "Car01/");
    EXPECT_EQ(ExtensionUtility::PathInScene(point), "Car01/Body/FrontForcePoint/");
}

TEST_F(ExtensionUtilityTest, ResetTransformLocalHonoursEachIgnoreFlag) {
    struct Case {
        bool ignorePosition, ignoreRotation, ignoreScale;
    };
    const math::Vector3 position{1, 2, 3};
    const math::Quaternion rotation = math::Quaternion::Euler(10, 20, 30);
    const math::Vector3 scale{2, 2, 2};
    // One case resets everything, one for each flag keeps just that part, and the last keeps all
    // three, so a flag wired to the wrong part would show up.
    for (const Case& c : std::vector<Case>{{false, false, false},
                                           {true, false, false},
                                           {false, true, false},
                                           {false, false, true},
                                           {true, true, true}}) {
        engine::Transform* t = engine::GameObject::Create("T", scene)->transform();
        t->SetLocalPosition(position);
        t->SetLocalRotation(rotation);
        t->SetLocalScale(scale);
        ExtensionUtility::ResetTransformLocal(t, c.ignorePosition, c.ignoreRotation, c.ignoreScale);
        EXPECT_EQ(t->localPosition(), c.ignorePosition ? position : math::Vector3::zero);
        EXPECT_EQ(t->localRotation(), c.ignoreRotation ? rotation : math::Quaternion::identity);
        EXPECT_EQ(t->localScale(), c.ignoreScale ? scale : math::Vector3::one);
    }
    ExtensionUtility::ResetTransformLocal(nullptr); // nothing to do
}

TEST_F(ExtensionUtilityTest, HierarchyNamesFindTheSameNodeBelowAnotherRoot) {
    engine::GameObject* car = engine::GameObject::Create("Car01", scene);
    // The path is split at the slashes and one object is created for each name, starting below the
    // root; the last one is returned.
    engine::Transform* wheel = ExtensionUtility::CreateHierarchy(car->transform(), "Body/Wheels/FrontLeft");
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(ExtensionUtility::PathInScene(wheel->gameObject()), "Car01/Body/Wheels/FrontLeft/");
    EXPECT_EQ(wheel->localPosition(), math::Vector3::zero);

    // The root given here is left out of the list, whereas a null root makes the list run from the
    // topmost object.
    const auto names = ExtensionUtility::GetHierarchyNames(wheel, car->transform());
    EXPECT_EQ(names, (std::vector<std::string>{"Body", "Wheels", "FrontLeft"}));
    EXPECT_EQ(ExtensionUtility::GetHierarchyNames(wheel, nullptr),
              (std::vector<std::string>{"Car01", "Body", "Wheels", "FrontLeft"}));

    // The same names below a copy of the car lead to the copy's wheel.
    engine::GameObject* copy = engine::GameObject::Instantiate(*car);
    // The names begin below the root, so the name of the copy itself plays no part in the search.
    engine::Transform* copiedWheel = ExtensionUtility::FindChildByHierarchyNames(copy->transform(), names);
    ASSERT_NE(copiedWheel, nullptr);
    EXPECT_NE(copiedWheel, wheel);
    EXPECT_EQ(copiedWheel->gameObject()->name(), "FrontLeft");

    // Body exists but Roof does not, and a partial match must give null rather than the last node
    // found. An empty list gives null as well, not the root.
    EXPECT_EQ(ExtensionUtility::FindChildByHierarchyNames(car->transform(), {"Body", "Roof"}), nullptr);
    EXPECT_EQ(ExtensionUtility::FindChildByHierarchyNames(car->transform(), {}), nullptr);
    EXPECT_EQ(ExtensionUtility::FindChildByHierarchyNames(nullptr, names), nullptr);
    // One level per name: a grandchild is not found as a child.
    EXPECT_EQ(ExtensionUtility::FindChildByHierarchyNames(car->transform(), {"Wheels"}), nullptr);
}

TEST_F(ExtensionUtilityTest, CreateHierarchyResetsEachCreatedObjectUnderAMovedRoot) {
    engine::GameObject* root = engine::GameObject::Create("Root", scene);
    root->transform()->SetPosition({5, 0, 0});
    root->transform()->SetLocalScale({3, 3, 3});
    engine::Transform* leaf =
        ExtensionUtility::CreateHierarchy(root->transform(), std::vector<std::string>{"A", "B"});
    // The reset is local: the leaf has a local scale of one and still inherits the root's factor
    // of 3, while a zero local position puts it at the root's (5, 0, 0).
    EXPECT_EQ(leaf->localScale(), math::Vector3::one);
    EXPECT_EQ(leaf->position(), (math::Vector3{5, 0, 0}));
    // With no names there is nothing to create and the root itself comes back, unlike the search
    // by names, which gives null.
    EXPECT_EQ(ExtensionUtility::CreateHierarchy(root->transform(), std::vector<std::string>{}),
              root->transform());
}

struct Marker final : engine::Behaviour {};

TEST_F(ExtensionUtilityTest, FindComponentThroughParentStartsAboveTheStart) {
    engine::GameObject* top = engine::GameObject::Create("Top", scene);
    engine::GameObject* middle = engine::GameObject::Create("Middle", top->transform());
    engine::GameObject* leaf = engine::GameObject::Create("Leaf", middle->transform());
    Marker* onTop = top->AddComponent<Marker>();
    // The start object has a marker of its own, which must be ignored; the search passes Middle,
    // which has none, and ends at Top.
    leaf->AddComponent<Marker>();
    EXPECT_EQ(ExtensionUtility::FindComponentThroughParent<Marker>(leaf->transform()), onTop);
    EXPECT_EQ(ExtensionUtility::FindComponentThroughParent<Marker>(top->transform()), nullptr);
    EXPECT_EQ(ExtensionUtility::FindComponentThroughParent<Marker>(nullptr), nullptr);
}

TEST_F(ExtensionUtilityTest, AlignTransformsCopiesWorldPositionAndRotation) {
    engine::GameObject* parent = engine::GameObject::Create("Parent", scene);
    // The raised parent separates world from local values: copying (1, 2, 3) into the local
    // position would put the object at (1, 12, 3).
    parent->transform()->SetPosition({0, 10, 0});
    engine::GameObject* from = engine::GameObject::Create("From", parent->transform());
    engine::GameObject* target = engine::GameObject::Create("Target", scene);
    target->transform()->SetPositionAndRotation({1, 2, 3}, math::Quaternion::Euler(0, 90, 0));
    ExtensionUtility::AlignTransforms(from->transform(), target->transform());
    EXPECT_EQ(from->transform()->position(), (math::Vector3{1, 2, 3}));
    EXPECT_EQ(from->transform()->rotation(), math::Quaternion::Euler(0, 90, 0));
    ExtensionUtility::AlignTransforms(nullptr, target->transform());
    ExtensionUtility::AlignTransforms(from->transform(), nullptr);
}

TEST_F(ExtensionUtilityTest, SetActiveSkipsEmptyEntries) {
    engine::GameObject* a = engine::GameObject::Create("A", scene);
    engine::GameObject* b = engine::GameObject::Create("B", scene);
    const std::vector<engine::GameObject*> objects = {a, nullptr, b};
    ExtensionUtility::SetActive(objects, false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    ExtensionUtility::SetActive(objects, true);
    EXPECT_TRUE(a->activeSelf());
}

TEST_F(ExtensionUtilityTest, SetEnableSwitchesEachColliderAndSkipsEmptyEntries) {
    auto* box = engine::GameObject::Create("Box", scene)->AddComponent<physics::BoxCollider>();
    auto* sphere = engine::GameObject::Create("Sphere", scene)->AddComponent<physics::SphereCollider>();
    const std::vector<physics::Collider*> colliders = {box, nullptr, sphere};
    ExtensionUtility::SetEnable(colliders, false);
    EXPECT_FALSE(box->enabled());
    EXPECT_FALSE(sphere->enabled());
    ExtensionUtility::SetEnable(colliders, true);
    EXPECT_TRUE(box->enabled());
    EXPECT_TRUE(sphere->enabled());
}

TEST_F(ExtensionUtilityTest, AverageCenterPositionIsTheMeanOfTheBoundsCentres) {
    struct Part {
        math::Vector3 position;
        math::Vector3 boxCenter; // the box's centre in its own space
        bool enabled;
    };
    struct Case {
        const char* name;
        std::vector<Part> parts;
        bool withNullEntry;
        math::Vector3 expected;
    };
    // In the second case the centres are (2, 1, 0) and (0, 0, 0), whose mean is (1, 0.5, 0). The
    // third disables the first box, so its centre offset is ignored and (2, 0, 0) with (0, 0, 6)
    // gives (1, 0, 3).
    const std::vector<Case> cases = {
        {"two boxes", {{{0, 0, 0}, {0, 0, 0}, true}, {{4, 2, 0}, {0, 0, 0}, true}}, false, {2, 1, 0}},
        {"the bounds centre, not the object's position",
         {{{2, 0, 0}, {0, 1, 0}, true}, {{0, 0, 0}, {0, 0, 0}, true}},
         false,
         {1, 0.5f, 0}},
        {"a disabled collider counts at its object's position",
         {{{2, 0, 0}, {0, 1, 0}, false}, {{0, 0, 6}, {0, 0, 0}, true}},
         false,
         {1, 0, 3}},
        {"null entries are skipped", {{{3, 3, 3}, {0, 0, 0}, true}}, true, {3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<physics::Collider*> colliders;
        for (const Part& part : c.parts) {
            engine::GameObject* go = engine::GameObject::Create("Part", scene);
            go->transform()->SetPosition(part.position);
            auto* box = go->AddComponent<physics::BoxCollider>();
            box->SetCenter(part.boxCenter);
            box->SetEnabled(part.enabled);
            colliders.push_back(box);
        }
        // The null entry goes first and must not count in the divisor: dividing (3, 3, 3) by 2
        // entries would give 1.5 on each axis.
        if (c.withNullEntry) colliders.insert(colliders.begin(), nullptr);
        const math::Vector3 mean = ExtensionUtility::GetAverageCenterPosition(colliders);
        EXPECT_NEAR(mean.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(mean.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(mean.z, c.expected.z, 1e-5f);
    }
}

TEST_F(ExtensionUtilityTest, AverageCenterPositionOfNoColliderIsAnArgumentErrorNamingColliders) {
    // A list holding only nulls is treated like an empty one, since both leave no position to
    // average.
    const std::vector<std::vector<physics::Collider*>> cases = {{}, {nullptr, nullptr}};
    for (const auto& colliders : cases) {
        try {
            ExtensionUtility::GetAverageCenterPosition(colliders);
            // Reached only if no exception was thrown, so a silent answer is reported as a
            // failure.
            ADD_FAILURE() << "answered for " << colliders.size() << " entries";
        } catch (const std::invalid_argument& e) {
            // The message must name the argument at fault; the rest of its wording is free.
            EXPECT_NE(std::string(e.what()).find("colliders"), std::string::npos) << e.what();
        }
    }
}

TEST_F(ExtensionUtilityTest, ChannelMultiply) {
    EXPECT_EQ(ExtensionUtility::ChannelMultiply({1, 2, 3}, {4, -1, 0.5f}), (math::Vector3{4, -2, 1.5f}));
}

} // namespace
