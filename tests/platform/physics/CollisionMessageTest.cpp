/*
 * Runs short simulations and checks which collision and trigger messages reach which objects, how
 * often, and what they carry. Listener components are attached before the stepping starts, record
 * each message by name, and are then asked for counts and for the first entry. Both sides of a
 * contact are compared where possible, since each sees the other as the partner, with opposite
 * velocity and normal. Later tests cover layer filtering, sleeping bodies and callbacks that query
 * or destroy objects. Boxes made without a size are unit cubes, so one at rest on ground whose top
 * is at 0.5 sits at y = 1.
 */
#include "PhysicsTestSupport.h"

namespace physicstest {
namespace {

using physics::BoxCollider;
using physics::Collider;
using physics::Rigidbody;

class CollisionMessageTest : public PhysicsTest {};

TEST_F(CollisionMessageTest, LandingSendsOneEnterToEachSideWithTheImpactSpeed) {
    BoxCollider* ground = StaticBox("ground", Vector3{0, 0, 0}, Vector3{10, 1, 10});
    auto* groundListener = ground->gameObject()->AddComponent<Listener>();
    // Bottom 2 m above the ground: lands at about sqrt(2 g h) = 6.26 m/s.
    Rigidbody* box = DynamicBox("box", Vector3{0, 3, 0});
    auto* boxListener = box->gameObject()->AddComponent<Listener>();
    // Long enough for the box to land and then lie still, so a count of 1 also shows that lasting
    // contact does not repeat the enter message.
    Step(150);

    ASSERT_EQ(boxListener->Count("CollisionEnter"), 1);
    ASSERT_EQ(groundListener->Count("CollisionEnter"), 1);
    EXPECT_EQ(boxListener->Count("CollisionExit"), 0);

    const physics::Collision& seenByBox = boxListener->First("CollisionEnter")->collision;
    EXPECT_EQ(seenByBox.collider(), ground);
    // The ground has no body, so the partner is described by its collider and that collider's own
    // object.
    EXPECT_EQ(seenByBox.rigidbody(), nullptr);
    EXPECT_EQ(seenByBox.gameObject(), ground->gameObject());
    // The other side's velocity minus ours: the ground at rest, the box falling.
    EXPECT_NEAR(seenByBox.relativeVelocity().y, std::sqrt(2.0f * 9.81f * 2.0f), 0.25f);
    EXPECT_NEAR(seenByBox.relativeVelocity().x, 0.0f, 1e-4f);
    ASSERT_GE(seenByBox.contactCount(), 1);
    for (const physics::ContactPoint& c : seenByBox.contacts()) {
        EXPECT_TRUE(Near(c.normal, Vector3::up, 1e-3f)) << "from the ground towards the box";
        // Midway between the ground's top and the box's bottom, which may have sunk in a little.
        EXPECT_NEAR(c.point.y, 0.5f + 0.5f * c.separation, 0.005f);
        // Separation is negative on overlap: at -0.01 the box's bottom is at 0.49 and the midpoint
        // expected above is 0.495. Only the upper side is limited here, as a contact may be
        // reported slightly before touching.
        EXPECT_LE(c.separation, 0.01f);
        EXPECT_EQ(c.thisCollider, box->GetComponent<BoxCollider>());
        EXPECT_EQ(c.otherCollider, ground);
    }
    EXPECT_GT(seenByBox.impulse().y, 0.0f) << "pushed up";

    const physics::Collision& seenByGround = groundListener->First("CollisionEnter")->collision;
    EXPECT_EQ(seenByGround.collider(), box->GetComponent<BoxCollider>());
    EXPECT_EQ(seenByGround.rigidbody(), box);
    EXPECT_EQ(seenByGround.gameObject(), box->gameObject());
    // Both sides describe the same impact, so their velocities must mirror each other far more
    // closely than either matches the free-fall estimate.
    EXPECT_NEAR(seenByGround.relativeVelocity().y, -seenByBox.relativeVelocity().y, 1e-5f);
    ASSERT_GE(seenByGround.contactCount(), 1);
    EXPECT_TRUE(Near(seenByGround.GetContact(0).normal, Vector3::down, 1e-3f));
    // The count is one past the last valid index.
    EXPECT_THROW(seenByGround.GetContact(seenByGround.contactCount()), std::out_of_range);

    std::vector<physics::ContactPoint> buffer;
    // The buffer starts out empty, so the size checked next shows that GetContacts grew it to fit.
    EXPECT_EQ(seenByBox.GetContacts(buffer), seenByBox.contactCount());
    EXPECT_EQ(static_cast<int>(buffer.size()), seenByBox.contactCount());
}

TEST_F(CollisionMessageTest, LeavingSendsExitAndTouchingAgainSendsEnterAgain) {
    StaticBox("ground", Vector3{0, 0, 0}, Vector3{10, 1, 10});
    Rigidbody* box = DynamicBox("box", Vector3{0, 1.2f, 0});
    auto* listener = box->gameObject()->AddComponent<Listener>();
    Step(50);
    ASSERT_EQ(listener->Count("CollisionEnter"), 1);
    // Lifts the box out of contact without any force. One step must be enough to notice the
    // parting, long before the box lands again.
    box->SetPosition(Vector3{0, 3, 0});
    Step();
    EXPECT_EQ(listener->Count("CollisionExit"), 1);
    Step(100);
    EXPECT_EQ(listener->Count("CollisionEnter"), 2);
    // The second landing must not send another exit.
    EXPECT_EQ(listener->Count("CollisionExit"), 1);
}

TEST_F(CollisionMessageTest, TwoBodiesSeeOppositeRelativeVelocities) {
    Rigidbody* a = DynamicBox("a", Vector3{0, 0, 0});
    // The faces are 2 units apart, since each cube takes up half a unit of the 3 between centres.
    // With gravity off the approach stays purely along x.
    Rigidbody* b = DynamicBox("b", Vector3{3, 0, 0});
    a->SetUseGravity(false);
    b->SetUseGravity(false);
    a->SetVelocity(Vector3{5, 0, 0});
    auto* la = a->gameObject()->AddComponent<Listener>();
    auto* lb = b->gameObject()->AddComponent<Listener>();
    Step(40);
    ASSERT_EQ(la->Count("CollisionEnter"), 1);
    ASSERT_EQ(lb->Count("CollisionEnter"), 1);
    // The other body's velocity minus the receiver's is 0 - 5 = -5 for a. The value is the
    // approach speed from before the impact, not what is left once the contact has slowed a.
    EXPECT_TRUE(Near(la->First("CollisionEnter")->collision.relativeVelocity(), Vector3{-5, 0, 0}, 1e-3f));
    EXPECT_TRUE(Near(lb->First("CollisionEnter")->collision.relativeVelocity(), Vector3{5, 0, 0}, 1e-3f));
    EXPECT_EQ(la->First("CollisionEnter")->collision.rigidbody(), b);
    // The normal points from the other body towards the receiver, and a lies to the left of b.
    EXPECT_TRUE(Near(la->First("CollisionEnter")->collision.GetContact(0).normal, Vector3::left, 1e-3f));
}

TEST_F(CollisionMessageTest, TriggerSendsOneEnterAndOneExitAndStopsNothing) {
    BoxCollider* volume = StaticBox("volume", Vector3{0, 0, 0}, Vector3{4, 1, 4});
    volume->SetIsTrigger(true);
    auto* volumeListener = volume->gameObject()->AddComponent<Listener>();
    engine::GameObject* ballObject = engine::GameObject::Create("ball");
    ballObject->transform()->SetPosition(Vector3{0, 3, 0});
    auto* ball = ballObject->AddComponent<physics::SphereCollider>();
    auto* body = ballObject->AddComponent<Rigidbody>();
    auto* ballListener = ballObject->AddComponent<Listener>();
    Step(60);

    // The volume's underside is at -0.5, so the ball has left it well before this height and the
    // exit message is due.
    EXPECT_LT(body->position().y, -2.0f) << "fell straight through";
    EXPECT_EQ(volumeListener->Count("TriggerEnter"), 1);
    EXPECT_EQ(volumeListener->Count("TriggerExit"), 1);
    EXPECT_EQ(ballListener->Count("TriggerEnter"), 1);
    EXPECT_EQ(ballListener->Count("TriggerExit"), 1);
    // The message names the collider that was met, not its body or game object.
    EXPECT_EQ(volumeListener->First("TriggerEnter")->other, ball);
    EXPECT_EQ(ballListener->First("TriggerEnter")->other, volume);
    // Counts cannot be negative, so a sum of 0 means that neither side got one.
    EXPECT_EQ(volumeListener->Count("CollisionEnter") + ballListener->Count("CollisionEnter"), 0);
}

TEST_F(CollisionMessageTest, StaticTriggerSendsNothingToOtherStaticColliders) {
    BoxCollider* volume = StaticBox("volume", Vector3{0, 0, 0}, Vector3{4, 4, 4});
    volume->SetIsTrigger(true);
    auto* listener = volume->gameObject()->AddComponent<Listener>();
    // Overlaps the trigger completely, so only the fact that both are static can keep the log
    // empty.
    StaticBox("wall", Vector3{0, 0, 0}, Vector3{1, 1, 1});
    Step(5);
    EXPECT_TRUE(listener->log.empty());
}

TEST_F(CollisionMessageTest, MessagesReachTheBodyObjectAndTheColliderObjectButNotDisabledListeners) {
    StaticBox("ground", Vector3{0, 0, 0}, Vector3{10, 1, 10});
    engine::GameObject* car = engine::GameObject::Create("car");
    car->transform()->SetPosition(Vector3{0, 2, 0});
    car->AddComponent<Rigidbody>();
    auto* onBody = car->AddComponent<Listener>();
    // Shares its object with the enabled listener, so the flag has to be checked for each
    // component and not for the object.
    auto* disabled = car->AddComponent<Listener>();
    disabled->SetEnabled(false);
    engine::GameObject* chassis = engine::GameObject::Create("chassis", car->transform());
    // The car has no collider of its own. A contact of this child is reported on the child and
    // also on the car, which holds the body.
    auto* chassisBox = chassis->AddComponent<BoxCollider>();
    auto* onCollider = chassis->AddComponent<Listener>();
    engine::GameObject* roof = engine::GameObject::Create("roof", car->transform());
    roof->transform()->SetLocalPosition(Vector3{0, 1, 0});
    roof->AddComponent<BoxCollider>();
    // The roof belongs to the same body but sits 1 unit higher and touches nothing, so a message
    // must not be spread to the body's other colliders.
    auto* onRoof = roof->AddComponent<Listener>();
    Step(100);

    EXPECT_EQ(onBody->Count("CollisionEnter"), 1) << "the chassis touched the ground, the roof did not";
    EXPECT_EQ(onCollider->Count("CollisionEnter"), 1);
    EXPECT_EQ(onRoof->Count("CollisionEnter"), 0);
    EXPECT_TRUE(disabled->log.empty());
    ASSERT_EQ(onBody->First("CollisionEnter")->collision.contactCount() > 0, true);
    // Although received on the car, the contact still names the child collider that touched.
    EXPECT_EQ(onBody->First("CollisionEnter")->collision.GetContact(0).thisCollider, chassisBox);
}

TEST_F(CollisionMessageTest, IgnoredLayerPairsPassThroughWithoutMessages) {
    EXPECT_FALSE(physics::Physics::GetIgnoreLayerCollision(8, 9));
    physics::Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(physics::Physics::GetIgnoreLayerCollision(9, 8)) << "symmetric";
    // Layers run from 0 to 31, so 32 is the first invalid number.
    EXPECT_THROW(physics::Physics::IgnoreLayerCollision(8, 32), std::out_of_range);
    BoxCollider* ground = StaticBox("ground", Vector3{0, 0, 0}, Vector3{10, 1, 10}, 9);
    auto* groundListener = ground->gameObject()->AddComponent<Listener>();
    Rigidbody* box = DynamicBox("box", Vector3{0, 2, 0});
    // The layer changes after the box was built, and the filter must use the new one.
    box->gameObject()->SetLayer(8);
    Step(60);
    EXPECT_LT(box->position().y, -2.0f);
    EXPECT_TRUE(groundListener->log.empty());

    // Collisions come back when the matrix allows them again.
    physics::Physics::IgnoreLayerCollision(8, 9, false);
    box->SetPosition(Vector3{0, 2, 0});
    // The box has been falling all this time, and without this reset it would hit the ground at
    // the speed gathered so far.
    box->SetVelocity(Vector3::zero);
    Step(100);
    EXPECT_NEAR(box->position().y, 1.0f, 0.005f);
    // Also shows that the earlier pass through the ground left nothing behind in the log.
    EXPECT_EQ(groundListener->Count("CollisionEnter"), 1);
}

TEST_F(CollisionMessageTest, LayerOfOneChildOfACompoundIsFilteredOnItsOwn) {
    physics::Physics::IgnoreLayerCollision(3, 9);
    StaticBox("ground", Vector3{0, 0, 0}, Vector3{20, 1, 20}, 9);
    engine::GameObject* car = engine::GameObject::Create("car");
    car->transform()->SetPosition(Vector3{0, 3, 0});
    auto* rb = car->AddComponent<Rigidbody>();
    // A low part on the ignored layer and a high part that collides: the car rests on the high one.
    engine::GameObject* low = engine::GameObject::Create("low", car->transform());
    low->SetLayer(3);
    low->transform()->SetLocalPosition(Vector3{0, -1, 0});
    low->AddComponent<BoxCollider>();
    engine::GameObject* high = engine::GameObject::Create("high", car->transform());
    high->AddComponent<BoxCollider>();
    Step(150);
    // At this height the low part sits at y = 0, right inside the ground. Had it collided, its
    // bottom at 1.5 below the car's origin would have held the car at 2.0, so 1.0 shows that one
    // child was filtered and the other was not.
    EXPECT_NEAR(rb->position().y, 1.0f, 0.01f);
}

TEST_F(CollisionMessageTest, ListenersMayDestroyTheOtherSideInsideTheirCallback) {
    BoxCollider* ground = StaticBox("ground", Vector3{0, 0, 0}, Vector3{10, 1, 10});
    struct Destroyer : Listener {
        void OnCollisionEnter(const physics::Collision& c) override {
            // The message is recorded first, while the object it refers to still exists.
            Listener::OnCollisionEnter(c);
            engine::Object::DestroyImmediate(c.gameObject());
        }
    };
    ground->gameObject()->AddComponent<Destroyer>();
    Rigidbody* box = DynamicBox("box", Vector3{0, 1.2f, 0});
    // Watches the body without keeping it alive: it tests false once the body has been destroyed,
    // where the plain pointer would dangle.
    engine::Ref<Rigidbody> alive(box);
    // Gives the box a listener too, so the side being destroyed is itself a receiver of this
    // contact.
    auto* listener = box->gameObject()->AddComponent<Listener>();
    (void)listener;
    Step(30);
    EXPECT_FALSE(alive);
    // Steps on after the destruction to show that the simulation no longer depends on the removed
    // body.
    Step(5);
}

TEST_F(CollisionMessageTest, TriggerRidingOnABodyDetectsWhatTheBodyPasses) {
    BoxCollider* post = StaticBox("post", Vector3{0, 0, 5}, Vector3{1, 1, 1});
    auto* postListener = post->gameObject()->AddComponent<Listener>();
    engine::GameObject* car = engine::GameObject::Create("car");
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    car->AddComponent<BoxCollider>()->SetCenter(Vector3{0, 3, 0}); // well above the post
    auto* carListener = car->AddComponent<Listener>();
    engine::GameObject* sensor = engine::GameObject::Create("sensor", car->transform());
    auto* sensorBox = sensor->AddComponent<BoxCollider>();
    sensorBox->SetIsTrigger(true);
    // Reaches 1 unit each way, and the post spans z 4.5 to 5.5, so the two overlap while the car's
    // z runs from 3.5 to 6.5.
    sensorBox->SetSize(Vector3{2, 2, 2});
    const Vector3 comBefore = rb->centerOfMass();
    // The sensor is centred on the car's origin and has eight times the volume of the solid box,
    // so any mass from it would pull the centre down from 3.
    EXPECT_TRUE(Near(comBefore, Vector3{0, 3, 0}, 1e-5f)) << "a trigger adds no mass";
    rb->SetVelocity(Vector3{0, 0, 10});
    Step(100);
    EXPECT_GT(rb->position().z, 15.0f) << "the trigger did not stop the body";
    // The trigger is on a child object, yet the object with the body hears about it.
    EXPECT_EQ(carListener->Count("TriggerEnter"), 1);
    EXPECT_EQ(carListener->Count("TriggerExit"), 1);
    EXPECT_EQ(carListener->First("TriggerEnter")->other, post);
    EXPECT_EQ(postListener->Count("TriggerEnter"), 1);
    // The post is told of the sensor itself, not of the car's solid box.
    EXPECT_EQ(postListener->First("TriggerEnter")->other, sensorBox);
    EXPECT_EQ(carListener->Count("CollisionEnter"), 0) << "its own trigger never touches the body";
}

TEST_F(CollisionMessageTest, ASleepingBodyIsWokenByAHit) {
    StaticBox("ground", Vector3{0, 0, 0}, Vector3{10, 1, 10});
    Rigidbody* resting = DynamicBox("resting", Vector3{0, 1, 0});
    Step(5);
    // Put to sleep by hand once it has settled, so the test does not depend on when a body would
    // fall asleep by itself.
    resting->Sleep();
    Rigidbody* falling = DynamicBox("falling", Vector3{0, 4, 0});
    (void)falling;
    Step(60);
    EXPECT_NEAR(resting->position().y, 1.0f, 0.01f);
    // Two unit cubes stacked on the top at 0.5 put the upper centre at 0.5 + 1 + 0.5 = 2.
    EXPECT_NEAR(falling->position().y, 2.0f, 0.02f) << "landed on the sleeping box, not through it";
}

TEST_F(CollisionMessageTest, QueriesFromInsideACallbackSeeTheSteppedWorld) {
    BoxCollider* ground = StaticBox("ground", Vector3{0, 0, 0}, Vector3{10, 1, 10});
    struct Prober : Listener {
        // Starts far from any height in the scene, so a callback or ray that fails shows up as a
        // mismatch.
        float seenY = -100.0f;
        void OnCollisionEnter(const physics::Collision& c) override {
            Listener::OnCollisionEnter(c);
            physics::RaycastHit hit;
            // The ray starts 5 units above the box, outside it, so the first thing below is the
            // box's own top.
            if (physics::Physics::Raycast(transform()->position() + Vector3{0, 5, 0}, Vector3::down, hit))
                seenY = hit.point.y;
        }
    };
    Rigidbody* box = DynamicBox("box", Vector3{0, 1.3f, 0});
    auto* prober = box->gameObject()->AddComponent<Prober>();
    Step(30);
    ASSERT_EQ(prober->Count("CollisionEnter"), 1);
    // The top was measured at first contact, while the position is read after all the steps, so
    // the tolerance has to cover the settling in between.
    EXPECT_NEAR(prober->seenY, box->position().y + 0.5f, 0.05f) << "hits the box itself, where it now is";
    (void)ground;
}

} // namespace
} // namespace physicstest
