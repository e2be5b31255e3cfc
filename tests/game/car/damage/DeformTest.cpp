/*
 * Checks denting from the inside out: single vertices go through a DeformJob by hand, a whole grid
 * goes through it on worker threads and on one thread, and then collisions are handed to a car
 * whose deform handler changes the panel meshes. In the car tests a hit passes from the car's
 * collision callback through one frame to the handler, and the result is read back from the mesh
 * or compared with the handler's stored original vertices. Hiding the car ends the handler's use,
 * so a test that shows the car again has to add the damage components again and fetch the handler
 * again before reading from it.
 */
#include "game/car/damage/CarCollisionDeformHandler.h"
#include "game/car/damage/CarCollisionDropHandler.h"
#include "game/car/damage/CarDamageComponents.h"
#include "platform/engine/Time.h"
#include "platform/jobs/ParallelFor.h"
#include "platform/math/Mathf.h"
#include "tests/game/car/damage/DamageTestSupport.h"

#include <cmath>

namespace damage_test {
namespace {

using Game::Car::CarCollisionDeformHandler;
using Game::Car::CarCollisionDropHandler;
using Game::Car::DeformJob;

// One vertex through the job, in a panel whose local space is the world's.
Vector3 DentOne(const Vector3& vertex, const Vector3& contact, const Vector3& relativeVelocity, float radius,
                float maxReplacement) {
    // Execute is called directly for index 0, so no scheduling is involved and the result is
    // simply what the job wrote back into its one-element array.
    DeformJob job;
    job.cacheVertices = Game::Entity::NativeArray<Vector3>(1);
    job.cacheVertices[0] = vertex;
    // The job takes the radius already squared: 0.5 m goes in as 0.25.
    job.deformRadiusSqr = radius * radius;
    job.CollideMeshDeformMaxReplacement = maxReplacement;
    job.relativeVelocity = relativeVelocity;
    job.localToWorldMatrix = math::Matrix4x4::identity;
    job.worldToLocalMatrix = math::Matrix4x4::identity;
    job.contactPoint = contact;
    job.Execute(0);
    return job.cacheVertices[0];
}

TEST(DeformJobTest, EachVertexMovesAwayFromTheContactWithTheSquaredFallOffOnlyOnTheImpactSide) {
    // Something falling onto the car: relative velocity straight down. Radius 0.5 m, 0.1 m deep.
    const Vector3 down{0.0f, -10.0f, 0.0f};
    const struct {
        const char* what;
        Vector3 vertex;
        Vector3 expected;
    } cases[] = {
        {"at the contact point: direction undefined, stays", {0, 0, 0}, {0, 0, 0}},
        {"straight below, half way: 1 - 0.25 of the maximum", {0, -0.25f, 0}, {0, -0.25f - 0.075f, 0}},
        {"exactly at the radius: moves by zero", {0, -0.5f, 0}, {0, -0.5f, 0}},
        {"past the radius: untouched", {0, -0.5001f, 0}, {0, -0.5001f, 0}},
        {"above the contact, against the velocity: stays", {0, 0.25f, 0}, {0, 0.25f, 0}},
        {"level with the contact (perpendicular): stays", {0.25f, 0, 0}, {0.25f, 0, 0}},
        {"below and aside: pushed along its own direction", {0.3f, -0.4f, 0}, {0.3f, -0.4f, 0}},
        {"close below: nearly the full depth", {0, -0.05f, 0}, {0, -0.05f - 0.1f * 0.99f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector3 got = DentOne(c.vertex, Vector3::zero, down, 0.5f, 0.1f);
        EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(got.z, c.expected.z, 1e-5f);
    }
    // (0.3, -0.4) lies at the radius (0.5 m): no move. A little inside, it moves along (0.6, -0.8).
    const Vector3 inside = DentOne({0.24f, -0.32f, 0}, Vector3::zero, down, 0.5f, 0.1f);
    // 0.24² + 0.32² = 0.16, a distance of 0.4 m. The factor is then 0.36 and the shift 0.036 m,
    // split into 0.0216 along x and 0.0288 down.
    const float f = 1.0f - 0.16f / 0.25f;
    EXPECT_NEAR(inside.x, 0.24f + 0.6f * 0.1f * f, 1e-5f);
    EXPECT_NEAR(inside.y, -0.32f - 0.8f * 0.1f * f, 1e-5f);
    // A radius of zero moves nothing, and divides by nothing.
    const Vector3 none = DentOne({0, -0.1f, 0}, Vector3::zero, down, 0.0f, 0.1f);
    // Compared exactly, so an infinity or NaN out of a division by the zero radius would fail here
    // too.
    EXPECT_EQ(none, Vector3(0, -0.1f, 0));
}

// The contact sits at the panel's origin and the vertex 0.1 m along local +x, so the whole dent
// must end up in local x. A job that skipped one of the two matrices would move the vertex along
// another axis or from another place.
TEST(DeformJobTest, APanelsLocalVerticesAreDentedInWorldSpaceAndWrittenBackInLocalSpace) {
    // A panel turned 90 degrees about y and moved: its local +x is world -z.
    auto* go = engine::GameObject::Create("Panel");
    go->transform()->SetPosition({5.0f, 1.0f, 2.0f});
    go->transform()->SetRotation(math::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    DeformJob job;
    job.cacheVertices = Game::Entity::NativeArray<Vector3>(1);
    job.cacheVertices[0] = {0.1f, 0.0f, 0.0f};
    const Vector3 world = go->transform()->TransformPoint(job.cacheVertices[0]);
    job.deformRadiusSqr = 0.25f;
    job.CollideMeshDeformMaxReplacement = 0.1f;
    // The velocity points from the contact towards the vertex, which puts the vertex on the impact
    // side. Its 20 m/s does not enter the expected depth.
    job.relativeVelocity = (world - Vector3{5.0f, 1.0f, 2.0f}).normalized() * 20.0f;
    job.localToWorldMatrix = go->transform()->localToWorldMatrix();
    job.worldToLocalMatrix = go->transform()->worldToLocalMatrix();
    job.contactPoint = {5.0f, 1.0f, 2.0f};
    job.Execute(0);
    const Vector3 movedWorld = go->transform()->TransformPoint(job.cacheVertices[0]);
    // The distance squared is 0.01 against 0.25, so the factor is 0.96 and the shift 0.096 m, the
    // same number the local x check uses below.
    const Vector3 expected =
        world + (world - job.contactPoint).normalized() * (0.1f * (1.0f - 0.01f / 0.25f));
    EXPECT_NEAR((movedWorld - expected).magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR(job.cacheVertices[0].y, 0.0f, 1e-5f);
    EXPECT_NEAR(job.cacheVertices[0].x, 0.1f + 0.096f, 1e-5f);
    // There is no fixture here to clean up the engine runtime, so the test resets it after
    // creating its panel object.
    engine::Runtime::Reset();
}

TEST(DeformJobTest, TheWorkersGiveExactlyWhatOneThreadGives) {
    // 201 x 201 vertices: hundreds of batches of 100 spread over the workers.
    auto mesh = Game::Car::MeshUtility::CreateQuad({2.0f, 2.0f}, 0.01f, 0.0f);
    // 2 m at 1 cm spacing gives 201² = 40401 vertices. The guard stops the test from passing on a
    // grid too small to be shared between workers.
    const int count = mesh->vertexCount();
    ASSERT_GT(count, 40000);
    DeformJob workers;
    workers.cacheVertices = Game::Entity::NativeArray<Vector3>(count);
    std::copy(mesh->vertices().begin(), mesh->vertices().end(), workers.cacheVertices.begin());
    workers.deformRadiusSqr = 0.6f * 0.6f;
    workers.CollideMeshDeformMaxReplacement = 0.2f;
    workers.relativeVelocity = {3.0f, -15.0f, 1.0f};
    workers.localToWorldMatrix =
        math::Matrix4x4::TRS({1, 2, 3}, math::Quaternion::Euler(10, 20, 30), {1, 1, 1});
    workers.worldToLocalMatrix = workers.localToWorldMatrix.inverse();
    workers.contactPoint = workers.localToWorldMatrix.MultiplyPoint3x4({0.1f, 0.02f, -0.2f});
    DeformJob serial = workers;
    // The copied job gets an array of its own, filled from the mesh again, so neither run can
    // start from or write into the other's vertices.
    serial.cacheVertices = Game::Entity::NativeArray<Vector3>(count);
    std::copy(mesh->vertices().begin(), mesh->vertices().end(), serial.cacheVertices.begin());

    // The worker count is a global setting. It goes back to 0 before the serial run, which also
    // keeps the four workers from staying on for later tests.
    jobs::SetWorkerCount(4);
    workers.Run();
    jobs::SetWorkerCount(0);
    serial.RunInline();
    int moved = 0;
    for (int i = 0; i < count; ++i) {
        // Exact equality is required because a vertex's result depends on that vertex and the
        // job's constants, not on how the range is split. The assert stops at the first mismatch
        // instead of reporting thousands.
        ASSERT_EQ(workers.cacheVertices[i], serial.cacheVertices[i]) << "vertex " << i;
        moved += workers.cacheVertices[i] != mesh->vertices()[static_cast<std::size_t>(i)] ? 1 : 0;
    }
    // Two runs that both moved nothing would also be equal, so a minimum of changed vertices is
    // demanded.
    EXPECT_GT(moved, 1000) << "the dent touched a good part of the grid";
}

// The roof is panel 0 and the door panel 1 in the handler's numbering, following the order in
// which they are built. The drop threshold of 1000 keeps the hits in these tests from knocking the
// door off.
class DeformHandlerTest : public DamageFixture {
protected:
    // A roof 0.5 m above the car's origin and a door part on the right side, both 2 m grids.
    void SetUp() override {
        DamageFixture::SetUp();
        MakeDamagedCar(
            {{"Roof", {0.0f, 0.5f, 0.0f}}, {"Door", {0.0f, -3.0f, 0.0f}, {2.0f, 2.0f}, 0.05f, true}},
            {{"collideMeshDeformMinCollideSpeed", 10},
             {"collideMeshDeformRadius", 0.3},
             {"collideMeshDeformMaxReplacement", 0.1},
             {"dropPartMinCollideSpeed", 1000}});
        // The components go on after the car has been built and shown, and the handler can be
        // looked up only once they are there.
        Game::Car::AddCarDamageComponents(car);
        deform = car->GetComponent<CarCollisionDeformHandler>(CarCollisionDeformHandler::UniqueId());
        ASSERT_NE(deform, nullptr);
        // The 2 cm gap matters: with the contact in the plane of the flat grid, the roof vertices
        // would be perpendicular to the downward velocity and none would move.
        roofTop = Object("Roof")->transform()->position() + Vector3{0.0f, 0.02f, 0.0f};
    }

    // Something falling onto the roof at `speed`, touching 2 cm above its middle.
    void HitRoof(float speed, Vector3 offset = Vector3::zero, const std::string& tag = "Untagged") {
        Collide(Hit({0.0f, -speed, 0.0f}, {roofTop + offset}, tag));
    }
    // Reads the handler's stored vertices, so `deform` must be the current handler when this is
    // called.
    bool RoofUntouched() {
        return MeshOf("Roof")->vertices() ==
               std::vector<Vector3>(deform->OriginalVertices(0).begin(), deform->OriginalVertices(0).end());
    }

    CarCollisionDeformHandler* deform = nullptr;
    Vector3 roofTop;
};

TEST_F(DeformHandlerTest, ADentMovesOnlyTheVerticesNearTheContactWithTheFallOffAndStaysBoundedAndFinite) {
    // WorldVertices returns copies, so these positions survive the change that the hit makes to
    // the mesh.
    const std::vector<Vector3> before = WorldVertices("Roof");
    HitRoof(15.0f);
    const std::vector<Vector3> after = WorldVertices("Roof");
    ASSERT_EQ(before.size(), after.size());
    int moved = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        ASSERT_TRUE(std::isfinite(after[i].x) && std::isfinite(after[i].y) && std::isfinite(after[i].z));
        const Vector3 d = before[i] - roofTop;
        const float s = d.sqrMagnitude();
        // The same dent worked out here vertex by vertex.
        Vector3 expected = before[i];
        // 0.09 is the 0.3 m radius squared. For the vertex right under the contact, s is 0.0004,
        // the factor 0.9956 and the shift about 0.0996 m.
        if (s <= 0.09f && Vector3::Dot(d, Vector3::down) > 0.0f)
            expected += d.normalized() * (0.1f * (1.0f - s / 0.09f));
        EXPECT_NEAR((after[i] - expected).magnitude(), 0.0f, 1e-5f) << "vertex " << i;
        const float shift = (after[i] - before[i]).magnitude();
        EXPECT_LE(shift, 0.1f + 1e-6f) << "never deeper than the maximum";
        if (shift > 0.0f) {
            ++moved;
            EXPECT_LE((before[i] - roofTop).magnitude(), 0.3f + 1e-4f) << "only within the radius";
        }
    }
    // At 2 cm height the sphere cuts the roof in a circle of about 0.299 m radius. That is 0.28 m²
    // at one vertex per 0.0025 m², roughly 112 vertices, so the two limits leave room on both
    // sides.
    EXPECT_GT(moved, 80);
    EXPECT_LT(moved, 200) << "of 1681 roof vertices, only those near the contact";
    EXPECT_TRUE(MeshOf("Door")->vertices() ==
                std::vector<Vector3>(deform->OriginalVertices(1).begin(), deform->OriginalVertices(1).end()))
        << "a panel whose bounds the contact is outside stays";
    // The panel's own mesh, not the shared one, with the bounds and normals following the dent.
    EXPECT_NE(MeshOf("Roof"), nullptr);
    // The roof is flat at local y 0 and its middle vertex sinks by about 0.0996 m, so bounds that
    // were not recalculated would still end at 0.
    EXPECT_LT(MeshOf("Roof")->bounds().min().y, -0.09f);
    // No frame has run since the one that delivered the hit, so the two times must match exactly.
    EXPECT_EQ(deform->LastDeformTime(), engine::Time::time());
}

TEST_F(DeformHandlerTest, WhichCollisionsDentByTagSpeedAndTheGapAfterTheLastOne) {
    // Speeds around the 10 m/s threshold: exactly the threshold dents, only lower ones are ignored.
    const struct {
        float speed;
        const char* tag;
        bool dents;
    } cases[] = {
        {9.99f, "Untagged", false},
        {10.0f, "Untagged", true},
        {40.0f, "indeformable", false},
        {40.0f, "Untagged", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " m/s from " + c.tag);
        // Each row starts from a restarted car; otherwise the dent of an earlier row would make
        // RoofUntouched false for a hit that was ignored.
        car->OnHide(false, {});
        car->OnShow({});
        Game::Car::AddCarDamageComponents(car);
        deform = car->GetComponent<CarCollisionDeformHandler>(CarCollisionDeformHandler::UniqueId());
        LoopOnly(10);
        roofTop = Object("Roof")->transform()->position() + Vector3{0.0f, 0.02f, 0.0f};
        // The time is compared with its value before the hit, so the check does not depend on what
        // a new handler starts with.
        const float lastBefore = deform->LastDeformTime();
        HitRoof(c.speed, Vector3::zero, c.tag);
        EXPECT_EQ(!RoofUntouched(), c.dents);
        EXPECT_EQ(deform->LastDeformTime() != lastBefore, c.dents)
            << "the gap starts only with a collision that counts";
    }
}

TEST_F(DeformHandlerTest, ASecondHitWithinATenthOfASecondChangesNothingEvenElsewhere) {
    HitRoof(15.0f);
    const std::vector<Vector3> dented = MeshOf("Roof")->vertices();
    const float first = deform->LastDeformTime();
    // This contact is about 0.85 m from the first, more than two radii, but still on the roof. It
    // would dent fresh vertices if it counted, so overlap cannot hide a change.
    HitRoof(15.0f, {0.6f, 0.0f, 0.6f}); // 0.02 s later
    EXPECT_EQ(MeshOf("Roof")->vertices(), dented);
    EXPECT_EQ(deform->LastDeformTime(), first);
    LoopOnly(4); // 0.1 s after the first
    // Delivered in the next frame, 0.12 s after the first hit. The ignored hit left the stored
    // time alone, so it did not extend the gap.
    HitRoof(15.0f, {0.6f, 0.0f, 0.6f});
    EXPECT_NE(MeshOf("Roof")->vertices(), dented) << "dents add up once the gap is over";
}

TEST_F(DeformHandlerTest, AContactOutsideEveryPanelDentsNothingButStartsTheGap) {
    HitRoof(15.0f, {0.0f, 2.0f, 0.0f}); // 2 m above the roof
    EXPECT_TRUE(RoofUntouched());
    const float started = deform->LastDeformTime();
    EXPECT_GT(started, 0.0f);
    // The same hit dents the roof in other tests; here the previous collision, which reached no
    // panel, holds it back.
    HitRoof(15.0f);
    EXPECT_TRUE(RoofUntouched()) << "still inside the gap";
}

TEST_F(DeformHandlerTest, SeveralContactsInOnePanelDentItOnceEach) {
    // The same point is given twice. One dent takes the middle vertex down about 0.0996 m; a
    // second one worked from there, now 0.12 m from the contact, adds about 0.084 m.
    Collide(Hit({0.0f, -15.0f, 0.0f}, {roofTop, roofTop}));
    const float twice = MeshOf("Roof")->bounds().min().y;
    // Hiding restores the flat roof, so the single contact is measured from the same shape as the
    // double one.
    car->OnHide(false, {});
    car->OnShow({});
    Game::Car::AddCarDamageComponents(car);
    LoopOnly(10);
    Collide(Hit({0.0f, -15.0f, 0.0f}, {roofTop}));
    const float once = MeshOf("Roof")->bounds().min().y;
    EXPECT_LT(twice, once - 0.01f);
}

TEST_F(DeformHandlerTest, APanelKnockedOffTakesNoNewDents) {
    auto* drop = car->GetComponent<CarCollisionDropHandler>(CarCollisionDropHandler::UniqueId());
    ASSERT_NE(drop, nullptr);
    // Taken before the drop, because afterwards the door is a loose body with a motion of its own.
    const Vector3 doorTop = Object("Door")->transform()->position() + Vector3{0.0f, 0.02f, 0.0f};
    drop->DropPartObject(Object("Door"));
    // Both contacts are in one collision. The dent in the roof proves that the collision counted,
    // so the door's unchanged mesh is not down to the speed or the gap.
    Collide(Hit({0.0f, -15.0f, 0.0f}, {doorTop, roofTop}));
    EXPECT_TRUE(MeshOf("Door")->vertices() ==
                std::vector<Vector3>(deform->OriginalVertices(1).begin(), deform->OriginalVertices(1).end()));
    EXPECT_FALSE(RoofUntouched()) << "the panels still on the car dent";
}

TEST_F(DeformHandlerTest, HidingTheCarGivesEveryPanelItsShapeBackAndAShownCarStartsUndented) {
    const std::vector<Vector3> original = MeshOf("Roof")->vertices();
    const std::vector<Vector3> originalNormals = MeshOf("Roof")->normals();
    // Kept as a bare address for comparing identity later; it is not dereferenced.
    const auto* sharedBefore = Object("Roof")->GetComponent<engine::MeshFilter>()->sharedMesh().get();
    HitRoof(15.0f);
    ASSERT_NE(MeshOf("Roof")->vertices(), original);
    car->OnHide(false, {});
    // Exact equality means the vertices come back from a stored copy; subtracting the dent again
    // would leave rounding errors.
    EXPECT_EQ(MeshOf("Roof")->vertices(), original);
    EXPECT_EQ(MeshOf("Roof")->normals(), originalNormals);
    EXPECT_NEAR(MeshOf("Roof")->bounds().min().y, 0.0f, 1e-6f);

    car->OnShow({});
    Game::Car::AddCarDamageComponents(car);
    deform = car->GetComponent<CarCollisionDeformHandler>(CarCollisionDeformHandler::UniqueId());
    // The new handler records its originals when it is added. Had the mesh still been dented then,
    // the dent would have become the shape to return to.
    ASSERT_EQ(deform->OriginalVertices(0).size(), original.size());
    EXPECT_TRUE(std::equal(original.begin(), original.end(), deform->OriginalVertices(0).begin()));
    EXPECT_EQ(Object("Roof")->GetComponent<engine::MeshFilter>()->sharedMesh().get(), sharedBefore)
        << "the panel keeps its own instance";
}

} // namespace
} // namespace damage_test
