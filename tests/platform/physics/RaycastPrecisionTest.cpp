// Rays must be exact to the surface: raycast wheels and ground probes cast short rays that start a
// few millimetres above the road, and read its height and normal from the hit.

#include "tests/platform/physics/PhysicsTestSupport.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"

namespace physicstest {
namespace {

// Sets up surfaces whose contact points and normals are known in closed form, then aims short rays
// at those points. Hits must agree to around a hundredth of a millimetre, also for turned
// colliders and for children of a body.
class RaycastPrecision : public PhysicsTest {
protected:
    // `normal` must have unit length, since the ray's direction and starting height are computed
    // from it directly.
    struct Surface {
        const char* name;
        Vector3 point;  // a point on the collider's surface
        Vector3 normal; // the outward normal there
        physics::Collider* collider;
    };

    // Short rays from just outside the surface, straight at it or leaning along it, must meet it at
    // the point with its normal.
    static void ExpectExactHits(const Surface& s, float tolerance) {
        // Any unit vector along the surface will do. The cross product with right would vanish for
        // a normal along X, so such normals, like that of the post's side, use up instead.
        const Vector3 tangent =
            Vector3::Cross(s.normal, std::fabs(s.normal.x) < 0.9f ? Vector3::right : Vector3::up)
                .normalized();
        for (float height : {0.0005f, 0.002f, 0.01f, 0.03f, 0.2f}) {
            for (float lean : {0.0f, 0.3f, -0.6f}) {
                const Vector3 dir = (-s.normal + tangent * lean).normalized();
                // Backs off along the ray until the origin is `height` above the surface's tangent
                // plane. With height 0.2 and lean -0.6, the dot product is about -0.857, so the
                // origin lies 0.233 from the point.
                const Vector3 origin = s.point - dir * (height / -Vector3::Dot(dir, s.normal));
                physics::RaycastHit hit;
                // A length of 1 covers the longest back-off, 0.233. A failed ASSERT leaves only
                // this helper, so the caller still goes on to its next surface.
                ASSERT_TRUE(physics::Physics::Raycast(origin, dir, hit, 1.0f))
                    << s.name << " h=" << height << " lean=" << lean;
                EXPECT_EQ(hit.collider, s.collider) << s.name;
                EXPECT_TRUE(Near(hit.point, s.point, tolerance))
                    << s.name << " h=" << height << " lean=" << lean;
                EXPECT_TRUE(Near(hit.normal, s.normal, tolerance))
                    << s.name << " h=" << height << " lean=" << lean;
                EXPECT_NEAR(hit.distance, (s.point - origin).magnitude(), tolerance) << s.name;
            }
        }
    }
};

TEST_F(RaycastPrecision, ShortRaysStartingNearABoxFaceHitItExactly) {
    // A turned static box, and a box that is part of a body's compound.
    const Quaternion tilt = Quaternion::Euler(10.0f, 25.0f, 0.0f);
    // The road is centred on the origin, so turning a local point by `tilt` gives its world
    // position with no offset to add.
    physics::BoxCollider* road = StaticBox("Road", Vector3::zero, {40, 1, 40});
    road->transform()->SetRotation(tilt);
    engine::GameObject* car = engine::GameObject::Create("Car");
    car->transform()->SetPosition({100, 0, 0});
    car->AddComponent<physics::Rigidbody>()->SetUseGravity(false);
    engine::GameObject* panel = engine::GameObject::Create("Panel", car->transform());
    // The panel is 1 high and centred at y 0.5, so its top face is at y 1. It sits near x 100,
    // where neighbouring floats are almost 1e-5 apart, which leaves the point tolerance hardly any
    // slack.
    panel->transform()->SetLocalPosition({0, 0.5f, 0});
    panel->AddComponent<physics::BoxCollider>()->SetSize({4, 1, 4});

    struct Case {
        const char* name;
        Vector3 top;    // a point on the box's top face
        Vector3 normal; // that face's normal
        physics::Collider* collider;
    };
    const Case cases[] = {
        {"static turned box", tilt * Vector3{1.3f, 0.5f, -2.1f}, tilt * Vector3::up, road},
        {"box in a compound", Vector3{100.7f, 1.0f, 0.4f}, Vector3::up,
         panel->GetComponent<physics::BoxCollider>()},
    };
    for (const Case& c : cases) {
        for (float height : {0.002f, 0.01f, 0.03f, 0.2f}) {
            for (float lean : {0.0f, 0.3f, -0.6f}) {
                // Straight down onto the face, or leaning along it.
                const Vector3 dir =
                    (-c.normal + Vector3::Cross(c.normal, Vector3::right).normalized() * lean).normalized();
                const Vector3 origin = c.top - dir * (height / -Vector3::Dot(dir, c.normal));
                physics::RaycastHit hit;
                ASSERT_TRUE(physics::Physics::Raycast(origin, dir, hit, 1.0f)) << c.name << " h=" << height;
                EXPECT_EQ(hit.collider, c.collider) << c.name;
                EXPECT_TRUE(Near(hit.point, c.top, 1e-5f)) << c.name << " h=" << height << " lean=" << lean;
                EXPECT_TRUE(Near(hit.normal, c.normal, 1e-6f))
                    << c.name << " h=" << height << " lean=" << lean;
                EXPECT_NEAR(hit.distance, (c.top - origin).magnitude(), 1e-5f) << c.name;
            }
        }
    }
}

TEST_F(RaycastPrecision, RaysThatEndShortOrStartInsideMissTheBox) {
    // Centred at y -0.5 and 1 high, so the top face is exactly y 0. The two lengths below end 1 mm
    // short of it and 1 mm past it.
    StaticBox("Road", Vector3{0, -0.5f, 0}, {10, 1, 10});
    EXPECT_FALSE(physics::Physics::Raycast({0, 0.1f, 0}, Vector3::down, 0.099f));
    EXPECT_TRUE(physics::Physics::Raycast({0, 0.1f, 0}, Vector3::down, 0.101f));
    // Starts 1 mm under the top face. Going down, the ray leaves through the bottom at y -1, and
    // going up through the top; neither exit counts as a hit.
    EXPECT_FALSE(physics::Physics::Raycast({0, -0.001f, 0}, Vector3::down, 2.0f));
    EXPECT_FALSE(physics::Physics::Raycast({0, -0.001f, 0}, Vector3::up, 2.0f));
    // Parallel to a face just above it, and heading away from the box.
    EXPECT_FALSE(physics::Physics::Raycast({-8, 0.001f, 0}, Vector3::right, 20.0f));
    EXPECT_FALSE(physics::Physics::Raycast({0, 0.1f, 0}, Vector3::up, 20.0f));
}

TEST_F(RaycastPrecision, ShortRaysNearSpheresAndCapsulesHitThemExactly) {
    // A static sphere, a capsule lying along a turned Z axis, and a body whose compound mixes a
    // sphere, a capsule and a hull.
    engine::GameObject* ball = engine::GameObject::Create("Ball");
    ball->transform()->SetPosition({3, 1, 0});
    auto* sphere = ball->AddComponent<physics::SphereCollider>();
    sphere->SetRadius(0.5f);

    const Quaternion turn = Quaternion::Euler(20.0f, 35.0f, 0.0f);
    const Vector3 pipeCentre{-3, 1, 0};
    engine::GameObject* pipe = engine::GameObject::Create("Pipe");
    pipe->transform()->SetPositionAndRotation(pipeCentre, turn);
    auto* capsule = pipe->AddComponent<physics::CapsuleCollider>();
    capsule->SetRadius(0.4f);
    // The height includes the round ends, so the straight part reaches 1.5 - 0.4 = 1.1 either way
    // from the centre. The cases below use 0.7 for a point on the side and 1.1 as the centre of a
    // round end.
    capsule->SetHeight(3.0f);
    capsule->SetDirection(physics::CapsuleCollider::kZAxis);

    engine::GameObject* buoy = engine::GameObject::Create("Buoy");
    buoy->transform()->SetPosition({50, 0, 0});
    buoy->AddComponent<physics::Rigidbody>()->SetUseGravity(false);
    engine::GameObject* head = engine::GameObject::Create("Head", buoy->transform());
    head->transform()->SetLocalPosition({0, 2, 0});
    auto* headSphere = head->AddComponent<physics::SphereCollider>();
    headSphere->SetRadius(0.6f);
    engine::GameObject* post = engine::GameObject::Create("Post", buoy->transform());
    auto* postCapsule = post->AddComponent<physics::CapsuleCollider>();
    postCapsule->SetRadius(0.25f);
    postCapsule->SetHeight(2.0f);
    engine::GameObject* keel = engine::GameObject::Create("Keel", buoy->transform());
    keel->transform()->SetLocalPosition({0, -3, 0});
    std::vector<Vector3> corners;
    // The three low bits of i choose the signs of x, y and z, giving the corners of a unit cube; i
    // = 5 is (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        corners.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    auto* hull = keel->AddComponent<physics::MeshCollider>();
    // The only triangle lies in the plane z -0.5, yet the ray at z 0.2 further down must hit. The
    // collider is therefore expected to be the hull of all eight corners, not the triangle alone.
    hull->SetMesh(corners, std::vector<int>{0, 1, 2});

    const Vector3 tilted = Vector3{0.3f, 0.8f, -0.5f}.normalized();
    const Vector3 axis = turn * Vector3::forward;
    // (0.6, 0.8, 0) has unit length and is perpendicular to the local Z axis, so after the turn it
    // is a true outward normal of the capsule's side.
    const Vector3 side = turn * Vector3{0.6f, 0.8f, 0.0f};
    // Each point is a centre plus a unit normal times the radius. The round end is touched at 45
    // degrees between the axis and the side. The post's point at y 0.3 is on its straight part,
    // which reaches up to 1 - 0.25 = 0.75.
    const Surface cases[] = {
        {"sphere top", Vector3{3, 1.5f, 0}, Vector3::up, sphere},
        {"sphere off the top", Vector3{3, 1, 0} + tilted * 0.5f, tilted, sphere},
        {"capsule side", pipeCentre + axis * 0.7f + side * 0.4f, side, capsule},
        {"capsule round end", pipeCentre + axis * 1.1f + (axis + side).normalized() * 0.4f,
         (axis + side).normalized(), capsule},
        {"sphere in a compound", Vector3{50, 2, 0} + tilted * 0.6f, tilted, headSphere},
        {"capsule in a compound", Vector3{50.25f, 0.3f, 0}, Vector3::right, postCapsule},
    };
    for (const Surface& c : cases)
        ExpectExactHits(c, 1e-5f);

    // A hull child of the same compound still goes through Bullet's own test, named as itself.
    physics::RaycastHit hit;
    // The keel's underside is at -3 - 0.5 = -3.5, so the ray meets it after 1.5. It ends at y -2,
    // below the post and the head, so nothing else in the compound can answer.
    ASSERT_TRUE(physics::Physics::Raycast({50, -5, 0.2f}, Vector3::up, hit, 3.0f));
    EXPECT_EQ(hit.collider, hull);
    EXPECT_EQ(hit.rigidbody, buoy->GetComponent<physics::Rigidbody>());
    EXPECT_NEAR(hit.point.y, -3.5f, 0.02f) << "the hull's collision margin is 1 cm";
}

TEST_F(RaycastPrecision, RaysStartingInsideSpheresAndCapsulesOrPassingThemMiss) {
    // The sphere is left at the origin. The capsule stands at x 10, with its tips at y -1.5 and
    // 1.5 and its straight part between -1 and 1.
    engine::GameObject* ball = engine::GameObject::Create("Ball");
    ball->AddComponent<physics::SphereCollider>()->SetRadius(0.5f);
    engine::GameObject* pipe = engine::GameObject::Create("Pipe");
    pipe->transform()->SetPosition({10, 0, 0});
    auto* capsule = pipe->AddComponent<physics::CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(3.0f);
    struct Case {
        const char* name;
        Vector3 origin, direction;
        float length;
    };
    // Most rows are off by a small margin: 0.49 is just inside the radius of 0.5, 0.501 just
    // outside it, and a length of 0.499 stops 1 mm short. The last row ends at x 10.45, where an
    // endless cylinder would have been met at 10.5, but at y 1.45 the round end is only about 0.22
    // wide.
    const Case cases[] = {
        {"from inside the sphere", {0, 0.49f, 0}, Vector3::up, 2.0f},
        {"from inside the sphere, inwards", {0, 0.49f, 0}, Vector3::down, 2.0f},
        {"ending short of the sphere", {0, 1, 0}, Vector3::down, 0.499f},
        {"passing beside the sphere", {0.501f, 1, 0}, Vector3::down, 2.0f},
        {"leaving the sphere", {0, 0.6f, 0}, Vector3::up, 2.0f},
        {"from inside the capsule's side", {10.45f, 0.9f, 0}, Vector3::right, 2.0f},
        {"from inside a round end", {10, -1.45f, 0.1f}, Vector3::down, 2.0f},
        {"along the axis from inside", {10, 0, 0}, Vector3::up, 5.0f},
        {"beside the capsule, along it", {10.501f, -3, 0}, Vector3::up, 6.0f},
        {"past the end, where the cylinder would reach", {10.6f, 1.45f, 0}, Vector3::left, 0.15f},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(physics::Physics::Raycast(c.origin, c.direction, c.length)) << c.name;
    // Along the axis from outside meets the round end's tip.
    physics::RaycastHit hit;
    // The tip at y -1.5 is 3.5 away, within the length of 5, and its normal points straight back
    // at the ray.
    ASSERT_TRUE(physics::Physics::Raycast({10, -5, 0}, Vector3::up, hit, 5.0f));
    EXPECT_NEAR(hit.point.y, -1.5f, 1e-5f);
    EXPECT_TRUE(Near(hit.normal, Vector3::down, 1e-6f));
}

} // namespace
} // namespace physicstest
