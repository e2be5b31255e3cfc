/*
 * Builds small scenes from game objects with box, sphere, capsule and mesh colliders, then reads
 * back their bounds, their attached body and what rays hit. The common concern is that a change to
 * a transform, a shape, a parent or an enabled flag shows up in the next answer. Some tests query
 * straight after a change and others call Step first, so where Step stands is part of what each
 * one checks. Expected positions follow from half sizes: a unit box centred at 0 has its top at
 * 0.5.
 */
#include "PhysicsTestSupport.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"

namespace physicstest {
namespace {

using physics::BoxCollider;
using physics::CapsuleCollider;
using physics::MeshCollider;
using physics::Physics;
using physics::RaycastHit;
using physics::Rigidbody;

class ColliderTest : public PhysicsTest {};

TEST_F(ColliderTest, BoundsFollowCentreSizeScaleAndRotation) {
    struct Case {
        const char* name;
        Vector3 position, euler, scale, center, size;
        Vector3 min, max;
    };
    // In the second case the scale of 2 acts on both centre and size: the centre moves to x = 2
    // and the half width becomes 1, giving 1 to 3. In the third the turn swaps the x and z sizes,
    // so the half size of 2 now lies along x. A negative size counts by its absolute value.
    const Case cases[] = {
        {"plain", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {2, 4, 6}, {0, 0, 0}, {2, 4, 6}},
        {"centre and scale",
         {0, 0, 0},
         {0, 0, 0},
         {2, 1, 1},
         {1, 0, 0},
         {1, 1, 1},
         {1, -0.5f, -0.5f},
         {3, 0.5f, 0.5f}},
        {"turned a quarter about Y",
         {0, 0, 0},
         {0, 90, 0},
         {1, 1, 1},
         {0, 0, 0},
         {2, 1, 4},
         {-2, -0.5f, -1},
         {2, 0.5f, 1}},
        {"negative size", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {-2, 2, 2}, {-1, -1, -1}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* go = engine::GameObject::Create("box");
        go->transform()->SetPosition(c.position);
        go->transform()->SetEulerAngles(c.euler);
        go->transform()->SetLocalScale(c.scale);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetCenter(c.center);
        box->SetSize(c.size);
        // There is no Step before this read, so bounds must reflect the setters at once.
        const math::Bounds b = box->bounds();
        EXPECT_TRUE(Near(b.min(), c.min, 1e-4f));
        EXPECT_TRUE(Near(b.max(), c.max, 1e-4f));
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(ColliderTest, BoundsOfADisabledColliderAreAPointAtItsTransform) {
    BoxCollider* box = StaticBox("box", Vector3{4, 5, 6}, Vector3{2, 2, 2});
    box->SetEnabled(false);
    EXPECT_TRUE(Near(box->bounds().center, Vector3{4, 5, 6}));
    // The box is 2 units wide, but while it is disabled its bounds collapse to no size at all.
    EXPECT_TRUE(Near(box->bounds().size(), Vector3::zero));
}

TEST_F(ColliderTest, BoundsOfSphereAndCapsule) {
    engine::GameObject* a = engine::GameObject::Create("sphere");
    a->transform()->SetLocalScale(Vector3{1, 3, 2});
    auto* sphere = a->AddComponent<physics::SphereCollider>();
    sphere->SetRadius(0.5f);
    // A sphere stays round under uneven scale: 0.5 times the largest factor, 3, gives 1.5 on every
    // axis.
    EXPECT_TRUE(Near(sphere->bounds().extents, Vector3{1.5f, 1.5f, 1.5f}, 1e-4f)) << "the largest scale wins";

    engine::GameObject* b = engine::GameObject::Create("capsule");
    auto* capsule = b->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(3.0f);
    capsule->SetDirection(CapsuleCollider::kZAxis);
    // The height includes both round caps, so half of 3 is the whole reach along z. Were the caps
    // added on top, it would be 2.
    EXPECT_TRUE(Near(capsule->bounds().extents, Vector3{0.5f, 0.5f, 1.5f}, 1e-4f));
    EXPECT_THROW(capsule->SetDirection(3), std::out_of_range);
}

// Moves one collider through a chain of hierarchy and enabled changes and asks for its body after
// each, with no Step between, so the answer must follow at once. Every stage builds on the state
// left by the one before.
TEST_F(ColliderTest, AttachedBodyIsTheNearestEnabledOneAboveAndFollowsTheHierarchy) {
    engine::GameObject* car = engine::GameObject::Create("car");
    auto* carBody = car->AddComponent<Rigidbody>();
    engine::GameObject* bumper = engine::GameObject::Create("bumper", car->transform());
    auto* box = bumper->AddComponent<BoxCollider>();
    EXPECT_EQ(box->attachedRigidbody(), carBody);

    // A part knocked off: its own body first, then out of the car's hierarchy.
    auto* partBody = bumper->AddComponent<Rigidbody>();
    // The collider's own object is searched before its parents, so the new body wins over the
    // car's.
    EXPECT_EQ(box->attachedRigidbody(), partBody);
    bumper->transform()->SetParent(nullptr);
    EXPECT_EQ(box->attachedRigidbody(), partBody);
    engine::Object::DestroyImmediate(partBody);
    EXPECT_EQ(box->attachedRigidbody(), nullptr) << "static now";
    bumper->transform()->SetParent(car->transform());
    EXPECT_EQ(box->attachedRigidbody(), carBody);
    carBody->SetEnabled(false);
    // A disabled body is passed over, and no other body stands above it.
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    // The collider is disabled before the car's body comes back, so the null below can only be due
    // to the collider itself.
    box->SetEnabled(false);
    carBody->SetEnabled(true);
    EXPECT_EQ(box->attachedRigidbody(), nullptr) << "a disabled collider belongs to nothing";
}

TEST_F(ColliderTest, StaticColliderMovedByItsTransformIsHitWhereItIsNow) {
    BoxCollider* box = StaticBox("boat", Vector3{0, 0, 0}, Vector3{2, 2, 2});
    RaycastHit hit;
    for (float z : {0.0f, 3.0f, 6.0f}) {
        box->transform()->SetPosition(Vector3{0, 0, z});
        Step();
        ASSERT_TRUE(Physics::Raycast(Vector3{0, 10, z}, Vector3::down, hit));
        EXPECT_EQ(hit.collider, box);
        // Three units back is where the box stood in the previous round. It reaches only 1 unit
        // from its centre, so a hit here would mean that the old place was still in use.
        EXPECT_FALSE(Physics::Raycast(Vector3{0, 10, z - 3}, Vector3::down, hit));
    }
}

// No Step runs between a change and the ray after it. The top moves from 0.5 to 2 when the height
// becomes 4, then to 3 when the centre rises by 1.
TEST_F(ColliderTest, ShapeChangesTakeEffectAtTheNextQuery) {
    BoxCollider* box = StaticBox("box", Vector3{0, 0, 0}, Vector3{1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 10, 0}, Vector3::down, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    box->SetSize(Vector3{1, 4, 1});
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 10, 0}, Vector3::down, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);
    box->SetCenter(Vector3{0, 1, 0});
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 10, 0}, Vector3::down, hit));
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-4f);
}

TEST_F(ColliderTest, MeshColliderRefusesBrokenMeshesAndKeepsTheLastGoodOne) {
    engine::GameObject* go = engine::GameObject::Create("road");
    auto* mesh = go->AddComponent<MeshCollider>();
    const std::vector<Vector3> vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // The corner order sets the side that can be hit: for 0, 2, 1 the edges (10, 0, 10) and (10,
    // 0, 0) have a cross product along +y, so the square faces up.
    const std::vector<int> good = {0, 2, 1, 0, 3, 2};
    mesh->SetMesh(vertices, good);
    // Caught by hand because the message is examined too: it must name the object and the bad
    // index. With four vertices only 0 to 3 are valid.
    try {
        mesh->SetMesh(vertices, std::vector<int>{0, 1, 9});
        FAIL() << "expected a refusal";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'road'"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("9"), std::string::npos) << e.what();
    }
    // Two indices do not make a whole triangle, and the next line tries a negative index.
    EXPECT_THROW(mesh->SetMesh(vertices, std::vector<int>{0, 1}), std::invalid_argument);
    EXPECT_THROW(mesh->SetMesh(vertices, std::vector<int>{0, -1, 2}), std::invalid_argument);
    // The three refused calls must leave the first mesh in place, both in the stored list and for
    // the ray below.
    EXPECT_EQ(mesh->triangles(), good);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3{2, 5, 1}, Vector3::down, hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_TRUE(Near(hit.normal, Vector3::up, 1e-5f));
    EXPECT_GE(hit.triangleIndex, 0);
    EXPECT_FALSE(Physics::Raycast(Vector3{2, -5, 1}, Vector3::up, hit)) << "one-sided: no hit from below";
}

TEST_F(ColliderTest, MeshOnABodyCollidesAsItsConvexHull) {
    StaticBox("ground", Vector3{0, 0, 0}, Vector3{10, 1, 10});
    engine::GameObject* part = engine::GameObject::Create("part");
    part->transform()->SetPosition(Vector3{0, 3, 0});
    // A unit cube as eight corners and twelve triangles.
    std::vector<Vector3> v;
    // The bits of i choose the signs of x, y and z, so corner 5 is (0.5, -0.5, 0.5). The triangle
    // list relies on this numbering.
    for (int i = 0; i < 8; ++i)
        v.push_back(Vector3{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    const std::vector<int> t = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    part->AddComponent<MeshCollider>()->SetMesh(v, t);
    // The body arrives after the mesh collider, so a collider that began without one must change
    // over to it.
    auto* rb = part->AddComponent<Rigidbody>();
    Step(150);
    // The hull carries a 1 cm collision margin around the cube.
    EXPECT_NEAR(rb->position().y, 1.0f, 0.02f);
}

TEST_F(ColliderTest, EmptyMeshColliderTouchesNothing) {
    engine::GameObject* go = engine::GameObject::Create("empty");
    auto* mesh = go->AddComponent<MeshCollider>();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vector3{0, 5, 0}, Vector3::down, hit));
    // SetMesh was never called, so there is no shape: the bounds have no size, and the Step below
    // must cope with that too.
    EXPECT_TRUE(Near(mesh->bounds().size(), Vector3::zero));
    Step();
}

} // namespace
} // namespace physicstest
