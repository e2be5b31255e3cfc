/*
 * Checks raycasts and box overlaps against a small stack of colliders whose distances are easy to
 * work out by hand. The fixture rebuilds the stack for each test, and the tests then vary masks,
 * trigger handling, ray length, transforms or object state and compare the reported collider and
 * distance. Several tests change process-wide physics settings, and one checks that a runtime
 * reset puts them back. Most queries run without a preceding step, so they also rely on new
 * colliders being visible at once.
 */
#include "PhysicsTestSupport.h"

#include "platform/physics/LayerMask.h"
#include "platform/physics/QueryTriggerInteraction.h"

#include <array>
#include <limits>

namespace physicstest {
namespace {

using physics::BoxCollider;
using physics::Collider;
using physics::LayerMask;
using physics::Physics;
using physics::QueryTriggerInteraction;
using physics::RaycastHit;
using physics::Rigidbody;

// Layer numbers, not masks: a query needs them shifted, so layer 6 becomes 1 << 6 = 64.
constexpr int kCar = 6;
constexpr int kRoad = 7;

// The boxes span y 3.5 to 4.5 (trigger), 1.5 to 2.5 (car) and -0.5 to 0.5 (road). A ray going down
// from y 10 at the centre therefore meets them at distances 5.5, 7.5 and 9.5, and the expected
// numbers below follow from that.
class QueryTest : public PhysicsTest {
protected:
    // Seen from above, top to bottom: a trigger (layer 0), a car box (layer 6, on a body), the road
    // (layer 7).
    void SetUp() override {
        PhysicsTest::SetUp();
        road = StaticBox("road", Vector3{0, 0, 0}, Vector3{20, 1, 20}, kRoad);
        trigger = StaticBox("trigger", Vector3{0, 4, 0}, Vector3{2, 1, 2});
        trigger->SetIsTrigger(true);
        car = DynamicBox("car", Vector3{0, 2, 0});
        // Without this the car would fall during Step() and the distances above would no longer
        // hold.
        car->SetUseGravity(false);
        car->gameObject()->SetLayer(kCar);
        carBox = car->GetComponent<BoxCollider>();
    }

    BoxCollider* road = nullptr;
    BoxCollider* trigger = nullptr;
    Rigidbody* car = nullptr;
    BoxCollider* carBox = nullptr;
};

TEST_F(QueryTest, RaycastHonoursLayerMasksTriggersAndLength) {
    enum class Expect { Nothing, Car, Road, Trigger };
    struct Case {
        const char* name;
        int mask;
        QueryTriggerInteraction triggers;
        float maxDistance;
        bool globalHitsTriggers;
        Expect expected;
    };
    const float unlimited = std::numeric_limits<float>::infinity();
    // The car's top is 7.5 below the ray's origin, so the lengths 7.4 and 7.6 bracket it. At 7.4
    // the ray still crosses the trigger at 5.5, so that row also shows a skipped trigger is not
    // reported in place of a miss.
    const Case cases[] = {
        {"all layers skip the trigger", LayerMask::AllLayers, QueryTriggerInteraction::UseGlobal, unlimited,
         false, Expect::Car},
        {"road only", 1 << kRoad, QueryTriggerInteraction::UseGlobal, 100.0f, false, Expect::Road},
        {"car only", 1 << kCar, QueryTriggerInteraction::Ignore, 100.0f, false, Expect::Car},
        {"nothing in the mask", 1 << 12, QueryTriggerInteraction::Collide, 100.0f, false, Expect::Nothing},
        {"triggers when asked", LayerMask::AllLayers, QueryTriggerInteraction::Collide, 100.0f, false,
         Expect::Trigger},
        {"triggers by the global setting", LayerMask::AllLayers, QueryTriggerInteraction::UseGlobal, 100.0f,
         true, Expect::Trigger},
        {"Ignore overrides the global setting", LayerMask::AllLayers, QueryTriggerInteraction::Ignore, 100.0f,
         true, Expect::Car},
        {"too short", LayerMask::AllLayers, QueryTriggerInteraction::UseGlobal, 7.4f, false, Expect::Nothing},
        {"just long enough", LayerMask::AllLayers, QueryTriggerInteraction::UseGlobal, 7.6f, false,
         Expect::Car},
        {"default raycast layers", LayerMask::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal,
         100.0f, false, Expect::Car},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each row, because the value outlives the iteration and would otherwise leak into
        // the next case.
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        RaycastHit hit;
        const bool any =
            Physics::Raycast(Vector3{0, 10, 0}, Vector3::down, hit, c.maxDistance, c.mask, c.triggers);
        Collider* expected = c.expected == Expect::Car       ? static_cast<Collider*>(carBox)
                             : c.expected == Expect::Road    ? static_cast<Collider*>(road)
                             : c.expected == Expect::Trigger ? static_cast<Collider*>(trigger)
                                                             : nullptr;
        EXPECT_EQ(hit.collider, expected);
        EXPECT_EQ(any, expected != nullptr);
    }
}

TEST_F(QueryTest, HitReportsPointNormalDistanceAndBody) {
    RaycastHit hit;
    // The direction has length 3 on purpose: the distance must come out as 7.5 world units, not as
    // 2.5 multiples of the direction.
    ASSERT_TRUE(Physics::Raycast(Vector3{0.25f, 10, 0.25f}, Vector3{0, -3, 0}, hit));
    EXPECT_EQ(hit.collider, carBox);
    EXPECT_EQ(hit.rigidbody, car);
    EXPECT_EQ(hit.transform(), car->transform());
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    EXPECT_TRUE(Near(hit.point, Vector3{0.25f, 2.5f, 0.25f}, 1e-3f));
    EXPECT_TRUE(Near(hit.normal, Vector3::up, 1e-4f));

    // At x 5 the ray clears the car and the trigger. The road has no body, so rigidbody is null
    // and transform() gives the collider's own transform.
    ASSERT_TRUE(Physics::Raycast(Vector3{5, 10, 0}, Vector3::down, hit, 100.0f, 1 << kRoad));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform(), road->transform());

    // The same `hit` still holds the road from the query above, so these checks show that a miss
    // clears it. The road ends at x 10, well short of 50.
    EXPECT_FALSE(Physics::Raycast(Vector3{50, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_FLOAT_EQ(hit.distance, 0.0f);
    EXPECT_FALSE(Physics::Raycast(Vector3{0, 10, 0}, Vector3::zero, hit)) << "a zero direction hits nothing";
}

TEST_F(QueryTest, UnlimitedRaysReachFarObjectsPrecisely) {
    StaticBox("far", Vector3{0, 2, 5000}, Vector3{2, 2, 2});
    RaycastHit hit;
    // The near face is at z 4999, which is 4989 from the origin at z 10. Floats near 5000 are
    // about 0.0005 apart, so the tolerance allows only a few representable steps.
    ASSERT_TRUE(
        Physics::Raycast(Vector3{0, 2, 10}, Vector3::forward, hit, std::numeric_limits<float>::infinity()));
    EXPECT_NEAR(hit.distance, 4989.0f, 2e-3f);
    EXPECT_NEAR(hit.point.z, 4999.0f, 2e-3f);
}

TEST_F(QueryTest, RayStartingInsideAColliderDoesNotHitItsSurface) {
    RaycastHit hit;
    // The origin is the centre of the car box, so the ray leaves through its bottom face without
    // reporting it and goes on to the road.
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 2, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider, road) << "starts inside the car box";
}

TEST_F(QueryTest, TransformMovedByGameCodeIsSeenByTheNextQueryWithoutAStep) {
    // Stepping first lets the simulation take in the old poses, so the moves below are real
    // changes to known objects.
    Step();
    road->transform()->SetPosition(Vector3{0, -5, 0});
    // At x 30 the car is beyond the road's edge, so each of the two rays has just one solid
    // collider in its path.
    car->transform()->SetPosition(Vector3{30, 2, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider, road);
    EXPECT_NEAR(hit.point.y, -4.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(Vector3{30, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider, carBox);

    // Scale and rotation follow too.
    road->transform()->SetLocalScale(Vector3{1, 4, 1});
    // A y scale of 4 makes the road 4 high around y -5, which puts its top at -5 + 2 = -3.
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 10, 0}, Vector3::down, hit, 100.0f, 1 << kRoad));
    EXPECT_NEAR(hit.point.y, -3.0f, 1e-3f);
}

TEST_F(QueryTest, WithoutAutoSyncMovesWaitForSyncTransforms) {
    Step();
    Physics::SetAutoSyncTransforms(false);
    road->transform()->SetPosition(Vector3{0, -5, 0});
    RaycastHit hit;
    // At x 5 only the road is in the way. It still answers from its old pose, with the top at 0.5,
    // until SyncTransforms moves it to -4.5.
    ASSERT_TRUE(Physics::Raycast(Vector3{5, 10, 0}, Vector3::down, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(Vector3{5, 10, 0}, Vector3::down, hit));
    EXPECT_NEAR(hit.point.y, -4.5f, 1e-3f);
}

// The children sit at world x 9 and 11 under one body, and a hit names the child's collider while
// the rigidbody is the parent's. Layers are judged per child, too. The last ray goes down at x 9
// because the road reaches only to x 10, so there is something below the left part to find.
TEST_F(QueryTest, CompoundChildrenAreHitAsThemselves) {
    engine::GameObject* body = engine::GameObject::Create("body");
    body->transform()->SetPosition(Vector3{10, 5, 0});
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    engine::GameObject* left = engine::GameObject::Create("left", body->transform());
    left->transform()->SetLocalPosition(Vector3{-1, 0, 0});
    auto* leftBox = left->AddComponent<BoxCollider>();
    engine::GameObject* right = engine::GameObject::Create("right", body->transform());
    right->transform()->SetLocalPosition(Vector3{1, 0, 0});
    right->SetLayer(kCar);
    auto* rightBox = right->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3{9, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider, leftBox);
    EXPECT_EQ(hit.rigidbody, rb);
    ASSERT_TRUE(Physics::Raycast(Vector3{11, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider, rightBox);
    // The left part's layer is not in the mask: the ray passes it and meets the road.
    ASSERT_TRUE(Physics::Raycast(Vector3{9, 10, 0}, Vector3::down, hit, 100.0f, (1 << kCar) | (1 << kRoad)));
    EXPECT_EQ(hit.collider, road);
}

TEST_F(QueryTest, RaycastAllListsEachColliderOnceNearestFirst) {
    // One slot more than the three colliders, so a collider listed twice would show up as a count
    // of 4.
    std::array<RaycastHit, 4> hits;
    const int n = Physics::RaycastAll(Vector3{0, 10, 0}, Vector3::down, hits, 100.0f, LayerMask::AllLayers,
                                      QueryTriggerInteraction::Collide);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(hits[0].collider, trigger);
    EXPECT_EQ(hits[1].collider, carBox);
    EXPECT_EQ(hits[2].collider, road);
    EXPECT_NEAR(hits[1].distance, 7.5f, 1e-3f);
    std::array<RaycastHit, 1> one;
    // The default trigger handling skips the trigger, so the nearest collider is the car. The
    // returned count is limited by the buffer, not by the number of colliders on the ray.
    ASSERT_EQ(Physics::RaycastAll(Vector3{0, 10, 0}, Vector3::down, one), 1);
    EXPECT_EQ(one[0].collider, carBox) << "a full buffer keeps the nearest";
}

TEST_F(QueryTest, OverlapBoxFillsTheCallersBufferByLayer) {
    // The water spans x 8 to 12 with its surface at y 1. The second box argument of the overlap
    // queries is half extents, so the first query covers y 0 to 1.
    BoxCollider* water = StaticBox("water", Vector3{10, 0, 0}, Vector3{4, 2, 4}, 4);
    water->SetIsTrigger(true);
    std::array<Collider*, 1> one{};
    EXPECT_EQ(Physics::OverlapBox(Vector3{10, 0.5f, 0}, Vector3{0.5f, 0.5f, 0.5f}, Quaternion::identity, one,
                                  1 << 4, QueryTriggerInteraction::Collide),
              1);
    EXPECT_EQ(one[0], water);
    EXPECT_EQ(Physics::OverlapBox(Vector3{10, 0.5f, 0}, Vector3{0.5f, 0.5f, 0.5f}, Quaternion::identity, one,
                                  1 << 4),
              0)
        << "triggers skipped unless asked";
    EXPECT_EQ(Physics::OverlapBox(Vector3{10, 3, 0}, Vector3{0.5f, 0.5f, 0.5f}, Quaternion::identity, one,
                                  1 << 4, QueryTriggerInteraction::Collide),
              0)
        << "above the water";
    // Standing upright a thin box reaches down into the water; turned on its side it does not.
    EXPECT_EQ(Physics::OverlapBox(Vector3{10, 1.4f, 0}, Vector3{0.05f, 0.5f, 0.05f}, Quaternion::identity,
                                  one, 1 << 4, QueryTriggerInteraction::Collide),
              1);
    EXPECT_EQ(Physics::OverlapBox(Vector3{10, 1.4f, 0}, Vector3{0.05f, 0.5f, 0.05f},
                                  Quaternion::Euler(0, 0, 90), one, 1 << 4, QueryTriggerInteraction::Collide),
              0);

    std::array<Collider*, 8> many{};
    // Covers y 0 to 3, which takes in the car and the road's upper half but ends below the trigger
    // at 3.5. The results are looked up with find because no order is expected of an overlap.
    const int n = Physics::OverlapBox(Vector3{0, 1.5f, 0}, Vector3{1, 1.5f, 1}, Quaternion::identity, many);
    ASSERT_EQ(n, 2);
    EXPECT_NE(std::find(many.begin(), many.begin() + n, carBox), many.begin() + n);
    EXPECT_NE(std::find(many.begin(), many.begin() + n, road), many.begin() + n);
}

TEST_F(QueryTest, OverlapBoxReportsEachChildOfACompound) {
    engine::GameObject* body = engine::GameObject::Create("body");
    body->transform()->SetPosition(Vector3{20, 5, 0});
    body->AddComponent<Rigidbody>()->SetUseGravity(false);
    std::vector<BoxCollider*> parts;
    // The parts are centred at world x 19, 21 and 23, while the query reaches from 18.8 to 21.2.
    // It must report the first two separately, although they share a body, and leave out the
    // third.
    for (float x : {-1.0f, 1.0f, 3.0f}) {
        engine::GameObject* part = engine::GameObject::Create("part", body->transform());
        part->transform()->SetLocalPosition(Vector3{x, 0, 0});
        parts.push_back(part->AddComponent<BoxCollider>());
    }
    std::array<Collider*, 8> found{};
    const int n =
        Physics::OverlapBox(Vector3{20, 5, 0}, Vector3{1.2f, 0.2f, 0.2f}, Quaternion::identity, found);
    ASSERT_EQ(n, 2);
    EXPECT_NE(std::find(found.begin(), found.begin() + n, parts[0]), found.begin() + n);
    EXPECT_NE(std::find(found.begin(), found.begin() + n, parts[1]), found.begin() + n);
}

TEST_F(QueryTest, ResetRestoresEverySetting) {
    Physics::SetGravity(Vector3{0, -1, 0});
    Physics::SetQueriesHitTriggers(true);
    Physics::SetAutoSyncTransforms(false);
    Physics::IgnoreLayerCollision(1, 2);
    LayerMask::SetLayerName(7, "Road");
    EXPECT_EQ(LayerMask::NameToLayer("Road"), 7);
    // A name that is not known adds no bit, so the mask is 128 + 16 = 144.
    EXPECT_EQ(LayerMask::GetMask({"Road", "Water", "nothing"}), (1 << 7) | (1 << 4));
    // The fixture's object pointers must not be used past this point, since the reset empties the
    // world.
    engine::Runtime::Reset();
    EXPECT_TRUE(Near(Physics::gravity(), Vector3{0, -9.81f, 0}));
    EXPECT_FALSE(Physics::queriesHitTriggers());
    EXPECT_TRUE(Physics::autoSyncTransforms());
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(1, 2));
    // -1 stands for an unknown name. The name given to layer 7 is gone, while "Water" on layer 4
    // was not set here and is still present.
    EXPECT_EQ(LayerMask::NameToLayer("Road"), -1);
    EXPECT_EQ(LayerMask::LayerToName(4), "Water");
    // Layers fit the bits of a 32-bit mask, so 31 is the last valid index.
    EXPECT_THROW(LayerMask::SetLayerName(32, "x"), std::out_of_range);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vector3{0, 10, 0}, Vector3::down, hit)) << "the world is empty";
}

TEST_F(QueryTest, DisabledInactiveAndDestroyedCollidersAreNotHit) {
    RaycastHit hit;
    carBox->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider, road);
    // Each state is undone and the car is hit again before the next is tried, so a later miss
    // cannot be left over from an earlier change.
    carBox->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider, carBox);
    car->gameObject()->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider, road);
    car->gameObject()->SetActive(true);
    engine::Object::Destroy(car->gameObject());
    // The frame gives the destruction time to take effect. From here on `car` and `carBox` must
    // not be dereferenced.
    Step();
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider, road);
}

} // namespace
} // namespace physicstest
