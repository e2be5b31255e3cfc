/*
 * Checks that casting rays in a batch gives the same answers as casting them one at a time, down
 * to the last bit. The main test builds a cluttered scene from a seeded generator, records serial
 * results, then repeats the batch and compares field by field. This works only while the world is
 * left untouched between the two, so no step runs after the commands are made. Smaller tests cover
 * buffer sizes, an empty batch and reuse of a results buffer.
 */
#include "PhysicsTestSupport.h"

#include "platform/jobs/ParallelFor.h"
#include "platform/math/Random.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RaycastCommand.h"

#include <cstring>
#include <limits>
#include <thread>

namespace physicstest {
namespace {

using physics::Physics;
using physics::RaycastCommand;
using physics::RaycastHit;

class RaycastBatchTest : public PhysicsTest {
protected:
    void TearDown() override {
        // The worker count is set through a free function and not held by the fixture, so each
        // test here puts the same value back before the base teardown.
        jobs::SetWorkerCount(0);
        PhysicsTest::TearDown();
    }
};

// Stricter than ==: 0.0f and -0.0f count as different, while two NaNs with equal bits count as the
// same.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(const Vector3& a, const Vector3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

TEST_F(RaycastBatchTest, TenThousandRaysOnWorkersGiveExactlyTheSerialResults) {
    // A cluttered world: static boxes on several layers, spheres and capsules, a static triangle
    // mesh, moving bodies (one a compound) and a trigger.
    math::Random random(12345);
    auto r = [&random](float lo, float hi) { return random.NextRange(lo, hi); };
    for (int i = 0; i < 150; ++i) {
        // Layers run from 0 to 3, the same range the single-layer masks of the rays pick from.
        physics::BoxCollider* box =
            StaticBox("box" + std::to_string(i), Vector3{r(-40, 40), r(0, 20), r(-40, 40)},
                      Vector3{r(0.5f, 6), r(0.5f, 6), r(0.5f, 6)}, i % 4);
        box->transform()->SetRotation(Quaternion::Euler(r(0, 360), r(0, 360), r(0, 360)));
    }
    for (int i = 0; i < 40; ++i) {
        engine::GameObject* go = engine::GameObject::Create("round" + std::to_string(i));
        go->transform()->SetPosition(Vector3{r(-40, 40), r(0, 20), r(-40, 40)});
        if (i % 2)
            go->AddComponent<physics::SphereCollider>()->SetRadius(r(0.3f, 3));
        else
            go->AddComponent<physics::CapsuleCollider>()->SetHeight(r(1, 6));
    }
    engine::GameObject* terrain = engine::GameObject::Create("terrain");
    // One sloping quad, rising from y -1 at z -50 to y 2 at z 50. Both triangles are wound so that
    // their normals point up.
    const std::vector<Vector3> vertices = {{-50, -1, -50}, {50, -1, -50}, {50, 2, 50}, {-50, 2, 50}};
    const std::vector<int> triangles = {0, 2, 1, 0, 3, 2};
    terrain->AddComponent<physics::MeshCollider>()->SetMesh(vertices, triangles);
    for (int i = 0; i < 10; ++i) {
        physics::Rigidbody* rb =
            DynamicBox("body" + std::to_string(i), Vector3{r(-30, 30), r(5, 15), r(-30, 30)});
        // A sphere on a child object turns the body's single box into a compound.
        engine::GameObject* part = engine::GameObject::Create("part", rb->transform());
        part->transform()->SetLocalPosition(Vector3{0, 1, 0});
        part->AddComponent<physics::SphereCollider>();
    }
    StaticBox("trigger", Vector3{0, 5, 0}, Vector3{10, 10, 10})->SetIsTrigger(true);
    Step(10); // bodies in motion, leaves in both broadphase trees

    constexpr int kRays = 10000;
    std::vector<RaycastCommand> commands(kRays);
    // The moduli 5, 3, 4 and 7 mix the options: ray 0 is unlimited, on all layers and sees
    // triggers, while ray 1 is finite, on layer 1 only and ignores them.
    for (int i = 0; i < kRays; ++i) {
        RaycastCommand& c = commands[static_cast<std::size_t>(i)];
        c.from = Vector3{r(-60, 60), r(-5, 30), r(-60, 60)};
        c.direction = Vector3{r(-1, 1), r(-1, 1), r(-1, 1)};
        c.distance = i % 5 == 0 ? std::numeric_limits<float>::infinity() : r(1, 80);
        c.layerMask = i % 3 == 0 ? physics::LayerMask::AllLayers : (1 << (i % 4));
        c.hitTriggers =
            i % 7 == 0 ? physics::QueryTriggerInteraction::Collide : physics::QueryTriggerInteraction::Ignore;
    }
    commands[17] = RaycastCommand{}; // never written: no hit

    // The reference answers. Raycast's return value can be dropped here because a miss shows as a
    // null collider.
    std::vector<RaycastHit> serial(kRays);
    for (int i = 0; i < kRays; ++i) {
        const RaycastCommand& c = commands[static_cast<std::size_t>(i)];
        Physics::Raycast(c.from, c.direction, serial[static_cast<std::size_t>(i)], c.distance, c.layerMask,
                         c.hitTriggers);
    }
    int hits = 0;
    for (const RaycastHit& h : serial)
        hits += h.collider != nullptr;
    // Guards against a scene that proves nothing: more than 1000 of the 10000 rays must hit, and
    // at least one must miss.
    ASSERT_GT(hits, kRays / 10) << "the scene should be hit often";
    ASSERT_LT(hits, kRays) << "and missed sometimes";
    EXPECT_EQ(serial[17].collider, nullptr);

    ASSERT_GT(jobs::WorkerCount(), 1) << "the point is to run on several threads";
    // Thread timing varies between runs, so the batch is repeated. A fresh result vector each
    // round keeps an earlier round's hits from hiding an element that was not written.
    for (int round = 0; round < 3; ++round) {
        std::vector<RaycastHit> batched(kRays);
        Physics::RaycastBatch(commands, batched, 8);
        int mismatches = 0;
        for (int i = 0; i < kRays; ++i) {
            const RaycastHit& a = serial[static_cast<std::size_t>(i)];
            const RaycastHit& b = batched[static_cast<std::size_t>(i)];
            const bool same = a.collider == b.collider && a.rigidbody == b.rigidbody &&
                              SameBits(a.distance, b.distance) && SameBits(a.point, b.point) &&
                              SameBits(a.normal, b.normal) && a.triangleIndex == b.triangleIndex;
            // The counter goes up only for a ray that differs, and just the first five are
            // reported one by one; the total is checked after the loop.
            if (!same && ++mismatches <= 5) ADD_FAILURE() << "ray " << i << " differs in round " << round;
        }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST_F(RaycastBatchTest, ShortResultBufferIsRefusedAndFewCommandsRunInline) {
    StaticBox("ground", Vector3{0, 0, 0}, Vector3{10, 1, 10});
    std::vector<RaycastCommand> commands(3, RaycastCommand(Vector3{0, 5, 0}, Vector3::down, 10.0f));
    std::vector<RaycastHit> results(2);
    // Two results for three commands must throw, not truncate the batch.
    EXPECT_THROW(Physics::RaycastBatch(commands, results, 8), std::invalid_argument);
    results.resize(3);
    Physics::RaycastBatch(commands, results, 8);
    for (const RaycastHit& h : results) {
        EXPECT_NE(h.collider, nullptr);
        // The ground's top is at y 0.5, so a ray from y 5 travels 4.5.
        EXPECT_NEAR(h.distance, 4.5f, 1e-4f);
    }
    // An empty batch is accepted, and the results buffer may be longer than the commands.
    Physics::RaycastBatch({}, results, 8);
}

TEST_F(RaycastBatchTest, ResultsAreOverwrittenEachRun) {
    StaticBox("ground", Vector3{0, 0, 0}, Vector3{10, 1, 10});
    std::vector<RaycastCommand> commands(16, RaycastCommand(Vector3{0, 5, 0}, Vector3::down, 10.0f));
    std::vector<RaycastHit> results(16);
    Physics::RaycastBatch(commands, results, 4);
    // The first run fills the buffer with ground hits. With the rays turned upwards, each element
    // must go back to a null collider and not keep its old hit.
    for (RaycastCommand& c : commands)
        c.direction = Vector3::up;
    Physics::RaycastBatch(commands, results, 4);
    for (const RaycastHit& h : results)
        EXPECT_EQ(h.collider, nullptr);
}

} // namespace
} // namespace physicstest
