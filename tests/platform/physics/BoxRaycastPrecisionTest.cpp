// Rays against boxes must be exact to the surface: raycast wheels and ground probes cast short rays
// that start a few millimetres above the road, and read its height and normal from the hit.

#include "tests/platform/physics/PhysicsTestSupport.h"

namespace physicstest {
namespace {

class BoxRaycastPrecision : public PhysicsTest {};

TEST_F(BoxRaycastPrecision, ShortRaysStartingNearAFaceHitItExactly) {
    // A turned static box, and a box that is part of a body's compound.
    const Quaternion tilt = Quaternion::Euler(10.0f, 25.0f, 0.0f);
    physics::BoxCollider* road = StaticBox("Road", Vector3::zero, {40, 1, 40});
    road->transform()->SetRotation(tilt);
    engine::GameObject* car = engine::GameObject::Create("Car");
    car->transform()->SetPosition({100, 0, 0});
    car->AddComponent<physics::Rigidbody>()->SetUseGravity(false);
    engine::GameObject* panel = engine::GameObject::Create("Panel", car->transform());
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
        {"box in a compound", Vector3{100.7f, 1.0f, 0.4f}, Vector3::up, panel->GetComponent<physics::BoxCollider>()},
    };
    for (const Case& c : cases) {
        for (float height : {0.002f, 0.01f, 0.03f, 0.2f}) {
            for (float lean : {0.0f, 0.3f, -0.6f}) {
                // Straight down onto the face, or leaning along it.
                const Vector3 dir = (-c.normal + Vector3::Cross(c.normal, Vector3::right).normalized() * lean).normalized();
                const Vector3 origin = c.top - dir * (height / -Vector3::Dot(dir, c.normal));
                physics::RaycastHit hit;
                ASSERT_TRUE(physics::Physics::Raycast(origin, dir, hit, 1.0f)) << c.name << " h=" << height;
                EXPECT_EQ(hit.collider, c.collider) << c.name;
                EXPECT_TRUE(Near(hit.point, c.top, 1e-5f)) << c.name << " h=" << height << " lean=" << lean;
                EXPECT_TRUE(Near(hit.normal, c.normal, 1e-6f)) << c.name << " h=" << height << " lean=" << lean;
                EXPECT_NEAR(hit.distance, (c.top - origin).magnitude(), 1e-5f) << c.name;
            }
        }
    }
}

TEST_F(BoxRaycastPrecision, RaysThatEndShortOrStartInsideMissTheBox) {
    StaticBox("Road", Vector3{0, -0.5f, 0}, {10, 1, 10});
    EXPECT_FALSE(physics::Physics::Raycast({0, 0.1f, 0}, Vector3::down, 0.099f));
    EXPECT_TRUE(physics::Physics::Raycast({0, 0.1f, 0}, Vector3::down, 0.101f));
    EXPECT_FALSE(physics::Physics::Raycast({0, -0.001f, 0}, Vector3::down, 2.0f));
    EXPECT_FALSE(physics::Physics::Raycast({0, -0.001f, 0}, Vector3::up, 2.0f));
    // Parallel to a face just above it, and heading away from the box.
    EXPECT_FALSE(physics::Physics::Raycast({-8, 0.001f, 0}, Vector3::right, 20.0f));
    EXPECT_FALSE(physics::Physics::Raycast({0, 0.1f, 0}, Vector3::up, 20.0f));
}

} // namespace
} // namespace physicstest
