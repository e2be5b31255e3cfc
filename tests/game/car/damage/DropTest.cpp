/*
 * Checks how parts come off a car and return to it, along with the body-recording helper and the
 * grid builder that this relies on. A hit on the nose goes through the car to the drop handler,
 * which picks parts near the contact, gives them bodies of their own and keeps them in a set that
 * the tests read; hiding the car undoes this. The random choice is pinned by equal minimum and
 * maximum counts or by fixed seeds. The last two tests work without a car.
 */
#include "game/car/damage/CarCollisionDeformHandler.h"
#include "game/car/damage/CarCollisionDropHandler.h"
#include "game/car/damage/CarDamageComponents.h"
#include "game/car/damage/CarPartsReset.h"
#include "game/car/damage/RigidbodiesHandle.h"
#include "game/entity/OnCarPartDroppedEventArgs.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/car/damage/DamageTestSupport.h"

#include <algorithm>
#include <cmath>

namespace damage_test {
namespace {

using Game::Car::CarCollisionDropHandler;
using Game::Car::CarPartsReset;

// Three parts: a front bumper and a mirror near the car's nose, a rear bumper 4 m behind.
class DropHandlerTest : public DamageFixture {
protected:
    // Builds and shows the car first, then adds the damage components and looks up the handler.
    // The deform threshold of 1000 keeps dents out of these tests, and equal counts take the
    // chance out of how many parts drop.
    void Build(int minCount, int maxCount, double minSpeed = 12.0) {
        MakeDamagedCar({{"FrontBumper", {0.0f, 0.0f, 2.0f}, {1.6f, 0.4f}, 0.2f, true},
                        {"Mirror", {0.6f, 0.3f, 1.8f}, {0.2f, 0.2f}, 0.1f, true},
                        {"RearBumper", {0.0f, 0.0f, -2.0f}, {1.6f, 0.4f}, 0.2f, true}},
                       {{"dropPartMinCollideSpeed", minSpeed},
                        {"dropPartMinCountByCollide", minCount},
                        {"dropPartMaxCountByCollide", maxCount},
                        {"dropPartMaxDistanceToCollisionCenter", 1.0},
                        {"collideMeshDeformMinCollideSpeed", 1000}});
        Game::Car::AddCarDamageComponents(car);
        drop = car->GetComponent<CarCollisionDropHandler>(CarCollisionDropHandler::UniqueId());
        ASSERT_NE(drop, nullptr);
        // From here the front bumper's origin is about 0.14 m away, the mirror's 0.7 m and the
        // rear bumper's 4.1 m, against a limit of 1 m. It is a world position, so it has to be
        // worked out again once the car has moved.
        nose = car->transform()->position() + Vector3{0.0f, 0.1f, 2.1f};
    }
    // A head-on hit at `speed` touching just ahead of the front bumper.
    void HitNose(float speed, const std::string& tag = "Untagged") {
        Collide(Hit({0.0f, 0.0f, -speed}, {nose}, tag));
    }
    // Sorted so that tests can compare with a fixed list whatever order the handler's set gives.
    std::vector<std::string> Dropped() {
        std::vector<std::string> names;
        for (const auto& part : drop->DroppedPartObjectSet())
            names.push_back(part->name());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Belongs to the current showing of the car; fetch it again after hiding, showing and adding
    // the components.
    CarCollisionDropHandler* drop = nullptr;
    Vector3 nose;
};

TEST_F(DropHandlerTest, OnlyACollisionAtOrOverTheThresholdAndNotIndeformableKnocksPartsOff) {
    const struct {
        float speed;
        const char* tag;
        std::size_t dropped;
    } cases[] = {
        {11.99f, "Untagged", 0},
        {12.0f, "Untagged", 2}, // both parts near the nose
        {50.0f, "indeformable", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " m/s from " + c.tag);
        Build(2, 2);
        HitNose(c.speed, c.tag);
        EXPECT_EQ(drop->DroppedPartObjectSet().size(), c.dropped);
        // Tears down and sets up by hand so each row gets a new world. Ending on SetUp leaves the
        // fixture ready for the TearDown that the test framework runs itself.
        TearDown();
        SetUp();
    }
}

TEST_F(DropHandlerTest, EveryPartKnockedOffIsAnnouncedOnce) {
    int announced = 0;
    // Counts through a pointer into the test's own variable, so the handler must be unsubscribed
    // before the test returns.
    struct Counter {
        int* count;
        void On(const void*, fw::GameEventArgs&) { ++*count; }
    } counter{&announced};
    events->Subscribe(Game::GameEvent::OnCarPartDroppedEventArgs::UniqueId(),
                      fw::GameEventHandler::Bind<&Counter::On>(&counter));
    Build(2, 2);
    HitNose(30.0f);
    EXPECT_EQ(announced, 2);
    // Repeated in the next frame and again ten frames later, so a part that is already off must
    // not be announced either straight away or after a pause.
    HitNose(30.0f); // nothing left near the nose to drop
    LoopOnly(10);
    HitNose(30.0f);
    EXPECT_EQ(announced, 2);
    // Binding the same method and object again gives the handler that identifies the subscription
    // to remove.
    events->Unsubscribe(Game::GameEvent::OnCarPartDroppedEventArgs::UniqueId(),
                        fw::GameEventHandler::Bind<&Counter::On>(&counter));
}

TEST_F(DropHandlerTest, TheCountLimitsTheDropsAndAPartNoContactIsNearStaysOn) {
    const struct {
        int minCount, maxCount;
        std::size_t dropped;
    } cases[] = {
        {0, 0, 1}, // only the first not-yet-dropped part of the shuffle is looked at
        {1, 1, 1},
        {2, 2, 2},
        {3, 3, 2}, // the rear bumper is 4 m from the contact
    };
    // Six seeds give several shuffles per row, so the result must not depend on one lucky order.
    for (const auto& c : cases) {
        for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            SCOPED_TRACE("counts " + std::to_string(c.minCount) + "-" + std::to_string(c.maxCount) +
                         ", seed " + std::to_string(seed));
            // Seeded before the car is built, so all random draws of this round follow from the
            // seed.
            math::Random::InitState(seed);
            Build(c.minCount, c.maxCount);
            HitNose(20.0f);
            const auto names = Dropped();
            if (c.minCount == 0) {
                // The shuffle may put the rear bumper first: then nothing drops.
                EXPECT_LE(names.size(), c.dropped);
            } else {
                // With counts 1-1 exactly one part must drop for each seed, so an out-of-reach
                // part at the front of the shuffle may not use up the count. With 3-3 the reach is
                // the limit, not the count.
                EXPECT_EQ(names.size(), c.dropped);
            }
            EXPECT_EQ(std::count(names.begin(), names.end(), "RearBumper"), 0);
            TearDown();
            SetUp();
        }
    }
}

TEST_F(DropHandlerTest, ADroppedPartFliesOffWithTheCarsVelocityButNeverItsFall) {
    Build(1, 1);
    // The car moves forward, sideways and down at once, so the check below can tell which
    // components the part inherits.
    body->SetVelocity({3.0f, -5.0f, 20.0f});
    drop->DropPartObject(Object("FrontBumper"));
    engine::GameObject* part = Object("FrontBumper");
    auto* partBody = part->GetComponent<physics::Rigidbody>();
    ASSERT_NE(partBody, nullptr);
    // x and z are carried over unchanged, while the -5 m/s of fall becomes 0.
    EXPECT_EQ(partBody->velocity(), Vector3(3.0f, 0.0f, 20.0f));
    EXPECT_EQ(partBody->interpolation(), physics::RigidbodyInterpolation::Interpolate);
    EXPECT_EQ(part->transform()->parent(), nullptr) << "a root of its scene";
    EXPECT_EQ(part->layer(), 0);
    // The fixture adds this collider switched off; dropping the part has to switch it on.
    EXPECT_TRUE(part->GetComponent<physics::MeshCollider>()->enabled());
    EXPECT_FALSE(part->GetComponent<physics::MeshCollider>()->vertices().empty()) << "its mesh as the hull";
    EXPECT_TRUE(drop->IsDropped(part));
    ASSERT_EQ(drop->DroppedPartsRigidbodies().size(), 1u);

    const Vector3 start = part->transform()->position();
    // At 20 m/s the part covers about 10 m in this time and free fall takes it about 1.2 m down.
    // The limits of 8 m and 0.5 m leave room for other influences on the flight.
    LoopOnly(25); // 0.5 s
    EXPECT_GT(partBody->angularVelocity().magnitude(), 1.0f) << "tumbling";
    EXPECT_GT(part->transform()->position().z - start.z, 8.0f) << "carried forward";
    EXPECT_LT(part->transform()->position().y, start.y - 0.5f) << "falling on its own";

    // Dropped once: a second drop and later hits leave it alone.
    drop->DropPartObject(part);
    HitNose(30.0f);
    // The two sizes are compared with each other, not with a number, so this holds whether or not
    // the hit takes off another part.
    EXPECT_EQ(drop->DroppedPartsRigidbodies().size(), std::size_t(drop->DroppedPartObjectSet().size()));
    const auto names = Dropped();
    EXPECT_EQ(std::count(names.begin(), names.end(), "FrontBumper"), 1);
}

TEST_F(DropHandlerTest, HidingTheCarPutsEveryPartBackInItsPlaceLayerAndColliderOff) {
    Build(3, 3);
    const auto* reset = car->GetComponent<CarPartsReset>(CarPartsReset::UniqueId());
    ASSERT_NE(reset, nullptr) << "added by the drop handler";
    // The places are recorded before anything moves and later compared exactly, so the parts must
    // be put back from stored values.
    std::map<std::string, std::pair<Vector3, math::Quaternion>> places;
    for (const char* name : {"FrontBumper", "Mirror", "RearBumper"})
        places[name] = {Object(name)->transform()->localPosition(),
                        Object(name)->transform()->localRotation()};
    body->SetVelocity({0.0f, 0.0f, 15.0f});
    HitNose(30.0f);
    // Three parts were asked for but the rear bumper is out of reach. It stays in the loop below
    // as a part that was never dropped and must come through the reset unchanged.
    ASSERT_EQ(Dropped(), (std::vector<std::string>{"FrontBumper", "Mirror"}));
    LoopOnly(20);

    car->OnHide(false, {});
    engine::PlayerLoop::RunFrame(kDt); // the bodies go at the end of the frame
    engine::Transform* root = car->PartsRootTransform();
    for (const auto& [name, place] : places) {
        SCOPED_TRACE(name);
        engine::GameObject* part = Object(name);
        EXPECT_EQ(part->transform()->parent(), root);
        EXPECT_EQ(part->transform()->localPosition(), place.first);
        EXPECT_EQ(part->transform()->localRotation(), place.second);
        EXPECT_EQ(part->layer(), 6) << "back on the car's layer";
        EXPECT_EQ(part->GetComponent<physics::Rigidbody>(), nullptr);
        EXPECT_FALSE(part->GetComponent<physics::MeshCollider>()->enabled());
    }

    // Shown again (the pool's same instance) and raced again: whole, and the parts can drop again.
    car->OnShow({});
    Game::Car::AddCarDamageComponents(car);
    drop = car->GetComponent<CarCollisionDropHandler>(CarCollisionDropHandler::UniqueId());
    EXPECT_TRUE(drop->DroppedPartObjectSet().empty());
    LoopOnly(10);
    // The car had been moving at 15 m/s, so the old contact point may no longer be near its nose.
    nose = car->transform()->position() + Vector3{0.0f, 0.1f, 2.1f};
    HitNose(30.0f);
    EXPECT_EQ(Dropped(), (std::vector<std::string>{"FrontBumper", "Mirror"}));
}

TEST_F(DropHandlerTest, APartKnockedOffAgainInTheFrameOfARestartKeepsItsNewBody) {
    Build(1, 1);
    drop->DropPartObject(Object("FrontBumper"));
    LoopOnly(5);
    // Hidden and shown again, and hit, all before the frame ends and the old body is destroyed.
    car->OnHide(false, {});
    car->OnShow({});
    Game::Car::AddCarDamageComponents(car);
    drop = car->GetComponent<CarCollisionDropHandler>(CarCollisionDropHandler::UniqueId());
    drop->DropPartObject(Object("FrontBumper"));
    engine::PlayerLoop::RunFrame(kDt);
    auto* bodyNow = Object("FrontBumper")->GetComponent<physics::Rigidbody>();
    ASSERT_NE(bodyNow, nullptr) << "the part flies on a body of its own";
    // The lookup must return the new body and not the one on its way out, and the handler's list
    // must hold this same body.
    EXPECT_FALSE(bodyNow->IsDestroying());
    EXPECT_TRUE(bodyNow->enabled());
    ASSERT_EQ(drop->DroppedPartsRigidbodies().size(), 1u);
    EXPECT_EQ(drop->DroppedPartsRigidbodies()[0].get(), bodyNow);
}

TEST(RigidbodiesHandleTest, RecordedBodiesGoBackAtRestAndDestroyedOnesAreSkipped) {
    // Runs without a fixture, so it clears the runtime before building its scene and again at the
    // end.
    engine::Runtime::Reset();
    engine::Scene::Create("Level");
    auto* holder = engine::GameObject::Create("Holder");
    std::vector<engine::Ref<physics::Rigidbody>> bodies;
    for (const char* name : {"A", "B"}) {
        auto* go = engine::GameObject::Create(name, holder->transform());
        go->transform()->SetLocalPosition({1.0f, 2.0f, 3.0f});
        go->transform()->SetLocalScale({2.0f, 2.0f, 2.0f});
        go->AddComponent<physics::BoxCollider>();
        bodies.emplace_back(go->AddComponent<physics::Rigidbody>());
    }
    Game::Car::RigidbodiesHandle handle;
    // The poses are recorded before any frame runs, while both objects are still where they were
    // placed.
    handle.RecordRigidbodies(bodies);
    ASSERT_EQ(handle.Rigidbodies().size(), 2u);
    engine::PlayerLoop::RunFrames(20, 0.02f); // both fall
    // One body is detached from its parent and the other destroyed, so the reset has to restore a
    // parent as well as a pose, and also cope with a reference that has become null.
    bodies[0]->transform()->SetParent(nullptr, true);
    engine::Object::Destroy(bodies[1]->gameObject());
    engine::PlayerLoop::RunFrame(0.02f);

    handle.ResetRigidbodies(true, physics::RigidbodyInterpolation::Interpolate);
    physics::Rigidbody* a = bodies[0].get();
    EXPECT_EQ(a->transform()->parent(), holder->transform());
    EXPECT_EQ(a->transform()->localPosition(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(a->transform()->localScale(), Vector3(2.0f, 2.0f, 2.0f));
    // After 0.4 s of falling the body had speed; a reset that moved it back without clearing the
    // velocity would let it carry on.
    EXPECT_EQ(a->velocity(), Vector3::zero);
    EXPECT_TRUE(a->isKinematic());
    EXPECT_EQ(a->interpolation(), physics::RigidbodyInterpolation::Interpolate);
    EXPECT_EQ(bodies[1].get(), nullptr);
    engine::Runtime::Reset();
}

// The cell count per side is size / spacing rounded down, but at least 1, and the cells are then
// stretched to fill the size. 2 m × 1 m at 0.5 m gives 4 × 2 cells: 15 vertices and 8 × 6 = 48
// indices.
TEST(MeshUtilityTest, AGridHasItsCellsUvsAndUpwardFacesAndRefusesAZeroSpacing) {
    const struct {
        math::Vector2 size;
        float space;
        int columns, rows;
    } cases[] = {
        {{2.0f, 1.0f}, 0.5f, 4, 2},
        {{1.0f, 1.0f}, 0.3f, 3, 3}, // floor(3.33): cells of 0.333 m
        {{1.0f, 0.5f}, 2.0f, 1, 1}, // narrower than one space: still one cell
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
        auto mesh = Game::Car::MeshUtility::CreateQuad(c.size, c.space, 0.25f);
        ASSERT_EQ(mesh->vertexCount(), (c.columns + 1) * (c.rows + 1));
        EXPECT_EQ(mesh->GetTriangles().size(), static_cast<std::size_t>(c.columns * c.rows * 6));
        EXPECT_EQ(mesh->vertices().front(), Vector3(-c.size.x / 2, 0.25f, -c.size.y / 2));
        // The last vertex is the corner opposite the first, which shows that the rounded-down
        // cells still reach the far edge: three cells of 0.333 m cover the whole metre.
        EXPECT_NEAR((mesh->vertices().back() - Vector3(c.size.x / 2, 0.25f, c.size.y / 2)).magnitude(), 0.0f,
                    1e-5f);
        EXPECT_EQ(mesh->uv().front(), math::Vector2(0.0f, 0.0f));
        EXPECT_EQ(mesh->uv().back(), math::Vector2(1.0f, 1.0f));
        for (const Vector3& n : mesh->normals())
            EXPECT_NEAR(n.y, 1.0f, 1e-5f);
        EXPECT_NEAR(mesh->bounds().size().x, c.size.x, 1e-5f);
        EXPECT_NEAR(mesh->bounds().center.y, 0.25f, 1e-6f);
    }
    // Bad sizes are refused with an exception before a mesh exists; a zero spacing would otherwise
    // be a divisor.
    EXPECT_THROW(Game::Car::MeshUtility::CreateQuad({1.0f, 1.0f}, 0.0f, 0.0f), std::invalid_argument);
    EXPECT_THROW(Game::Car::MeshUtility::CreateQuad({-1.0f, 1.0f}, 0.1f, 0.0f), std::invalid_argument);

    std::vector<std::uint32_t> triangles;
    Game::Car::MeshUtility::AddQuad(0, 1, 2, 3, &triangles);
    // The quad is split along the diagonal from 1 to 3, which both triangles share in a matching
    // winding.
    EXPECT_EQ(triangles, (std::vector<std::uint32_t>{0, 1, 3, 1, 2, 3}));
    Game::Car::MeshUtility::AddQuad(0, -1, 2, 3, &triangles);
    // The list is not cleared between calls, so the six indices are those of the first quad.
    EXPECT_EQ(triangles.size(), 6u) << "a negative index adds nothing";
    Game::Car::MeshUtility::AddQuad(0, 1, 2, 3, nullptr); // no list: nothing, no crash
}

} // namespace
} // namespace damage_test
