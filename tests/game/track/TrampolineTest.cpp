/*
 * Checks how CarTrampolineHandler changes the car body's velocity on meeting a trampoline or a
 * velocity setter, and which events the track's trigger components send. The TrampolineTest cases
 * mostly hand colliders straight to the handler's OnTriggerEnter, so the outcome depends on the
 * velocity set just before and not on a physics step. TrackTriggerTest instead drives bodies
 * through trigger boxes in the physics world and reads what the base fixture recorded. Events sent
 * with Fire arrive during a frame, so tests that depend on delivery run PlayerLoop before they
 * look at the result.
 */
#include "TrackTestSupport.h"

#include "game/entity/OnCarBounceEventArgs.h"
#include "game/track/CarTrampolineHandler.h"
#include "game/track/JumpPlatTrigger.h"
#include "game/track/Trampoline.h"
#include "game/track/VelocitySetter.h"
#include "game/util/GameLayer.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/math/Quaternion.h"

#include <cmath>

using Game::Car::CarTrampolineHandler;
using Game::Level::JumpPlatTrigger;
using Game::Level::Trampoline;
using Game::Level::VelocitySetter;
using math::Quaternion;
using math::Vector3;

namespace track_test {
namespace {

class TrampolineTest : public TrackFixture {
protected:
    void SetUp() override {
        // Must come first: it resets the runtime and creates the scene and the event component
        // that the car and its handler depend on.
        TrackFixture::SetUp();
        MakeCar({0.0f, 1.0f, 0.0f});
        car->AddComponent(new CarTrampolineHandler());
        // Looked up from the car, so direct calls through this pointer and events reaching the
        // car's component act on the same bounce records.
        handler = car->GetComponent<CarTrampolineHandler>(CarTrampolineHandler::UniqueId());
    }

    // A trampoline at z: a trigger on the Trampoline layer throwing along `pitch` (deg, nose down
    // positive) with `factor`, with one bounce effect.
    Trampoline* MakeTrampoline(float z, float pitch, float factor,
                               int layer = Game::Utility::GameLayer::Trampoline) {
        auto* object = engine::GameObject::Create("Trampoline");
        object->SetLayer(layer);
        object->transform()->SetPosition({0.0f, 0.0f, z});
        auto* box = object->AddComponent<physics::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({4.0f, 2.0f, 4.0f});
        // The trampoline itself is never rotated, so this child's local rotation is also its world
        // rotation. A pitch of -40 gives a forward direction of about (0, 0.64, 0.77), upwards and
        // ahead.
        auto* direction = engine::GameObject::Create("BounceDirection", object->transform());
        direction->transform()->SetLocalRotation(Quaternion::Euler(pitch, 0.0f, 0.0f));
        auto* fxObject = engine::GameObject::Create("BounceFX", object->transform());
        // Overwritten by each call, so fx is the effect of the trampoline built last; a test with
        // several must check it before building the next.
        fx = fxObject->AddComponent<engine::ParticleSystem>();
        auto* trampoline = object->AddComponent<Trampoline>();
        water_test::Wire wire;
        wire.objects["bounceDirectionTransform"] = direction->transform();
        wire.floats["speedAdjustFactor"] = factor;
        trampoline->Visit(wire);
        SetBounceEffects(*trampoline, fx);
        // Brings the physics world up to date with the transforms set above, as no frame runs
        // before the collider is used.
        physics::Physics::SyncTransforms();
        return trampoline;
    }
    // The effects list by hand: Wire sets single references.
    static void SetBounceEffects(Trampoline& trampoline, engine::ParticleSystem* system) {
        // Passes itself to the list's element visit, so the element's reference comes back through
        // Reference below.
        struct Writer final : engine::FieldVisitor {
            engine::ParticleSystem* system = nullptr;
            void List(std::string_view name, ListAccess& list) override {
                if (name != "bounceEffectFxs") return;
                list.Resize(1);
                // Marks the references that belong to the list. Without it, references outside the
                // list, such as bounceDirectionTransform, would also be offered the particle
                // system.
                inList = true;
                list.VisitElement(0, *this);
                inList = false;
            }
            void Reference(std::string_view, engine::RefBase& ref,
                           bool (*accepts)(engine::Object*)) override {
                // The type check comes before the write, so a slot that can't hold a particle
                // system keeps its value.
                if (inList && accepts(system)) ref.ResetObject(system);
            }
            using engine::FieldVisitor::Field;
            bool inList = false;
        } writer;
        writer.system = system;
        trampoline.Visit(writer);
    }
    physics::Collider* ColliderOf(engine::Component* c) {
        return c->gameObject()->GetComponent<physics::Collider>();
    }

    CarTrampolineHandler* handler = nullptr;
    engine::ParticleSystem* fx = nullptr;
};

TEST_F(TrampolineTest, ABounceKeepsTheFullSpeedTimesTheFactorAlongTheBounceDirection) {
    struct Case {
        const char* name;
        Vector3 velocity;
        float pitch;
        float factor;
    };
    // In the second case the speed is sqrt(12² + 16²) = 20, so the car leaves at about (0, 12.9,
    // 15.3): the downward part is turned into throw, not lost. In the third, 10 m/s backwards at
    // -60 degrees becomes about (0, 8.7, 5).
    const Case cases[] = {
        {"forward into a 40 deg throw", {0.0f, 0.0f, 30.0f}, -40.0f, 1.0f},
        {"falling onto it: the speed is the whole speed", {0.0f, -12.0f, 16.0f}, -40.0f, 1.0f},
        {"moving backwards: turned round at full speed", {0.0f, 0.0f, -10.0f}, -60.0f, 1.0f},
        {"a factor scales the speed", {2.0f, -3.0f, 25.0f}, -30.0f, 0.5f},
        {"standing still: stopped", {0.0f, 0.0f, 0.0f}, -40.0f, 1.5f},
    };
    float z = 100.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new trampoline for each case, because no time passes between them and a second entry
        // into the same one would be ignored.
        Trampoline* trampoline = MakeTrampoline(z, c.pitch, c.factor);
        z += 100.0f;
        body->SetVelocity(c.velocity);
        handler->OnTriggerEnter(ColliderOf(trampoline));
        const Vector3 expected =
            (Quaternion::Euler(c.pitch, 0.0f, 0.0f) * Vector3::forward) * (c.velocity.magnitude() * c.factor);
        const Vector3 v = body->velocity();
        EXPECT_NEAR(v.x, expected.x, 1e-4f);
        EXPECT_NEAR(v.y, expected.y, 1e-4f);
        EXPECT_NEAR(v.z, expected.z, 1e-4f);
        EXPECT_TRUE(fx->isPlaying());
    }
    // Even the bounce at zero speed leaves a record, and none expires because the car is not
    // updated in the loop.
    EXPECT_EQ(handler->TrampolineUsedRecords().size(), std::size(cases));
}

TEST_F(TrampolineTest, OneBouncePerTrampolineWithinTheIgnoreTimeThenItBouncesAgain) {
    Trampoline* trampoline = MakeTrampoline(50.0f, -45.0f, 1.0f);
    body->SetVelocity({0.0f, 0.0f, 20.0f});
    // Two of the car's colliders arriving in the same moment.
    handler->OnTriggerEnter(ColliderOf(trampoline));
    const Vector3 after = body->velocity();
    // A marker speed: a wrongly accepted second bounce would turn z from 7 into about 4.95.
    body->SetVelocity({0.0f, 0.0f, 7.0f});
    handler->OnTriggerEnter(ColliderOf(trampoline));
    EXPECT_FLOAT_EQ(body->velocity().z, 7.0f) << "ignored";
    ASSERT_EQ(handler->TrampolineUsedRecords().size(), 1u);

    // 0.98 s of frames: still ignored.
    for (int frame = 0; frame < 49; ++frame)
        car->OnUpdate(kDt, kDt);
    handler->OnTriggerEnter(ColliderOf(trampoline));
    EXPECT_FLOAT_EQ(body->velocity().z, 7.0f);
    // The record ends at 1 s (give or take the float sum of the frame times); the next entry
    // bounces again.
    car->OnUpdate(kDt, kDt);
    car->OnUpdate(kDt, kDt);
    // The last ignored entry was at 0.98 s, yet the record is gone by 1.02 s, so ignored entries
    // don't restart the ignore time.
    EXPECT_TRUE(handler->TrampolineUsedRecords().empty());
    handler->OnTriggerEnter(ColliderOf(trampoline));
    // The first bounce took 20 to about 14.1 on both y and z; this one starts from 7 and gives
    // about 4.95.
    EXPECT_NEAR(body->velocity().z, 7.0f * std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(after.y, 20.0f * std::sqrt(0.5f), 1e-4f);
}

TEST_F(TrampolineTest, TriggersThatAreNeitherATrampolineNorAVelocitySetterAreIgnored) {
    // Each collider here lacks one thing: this one has the Trampoline component but not the layer,
    // the next has the layer but no component, and the last has a VelocitySetter but not its tag.
    Trampoline* offLayer = MakeTrampoline(50.0f, -45.0f, 1.0f, Game::Utility::GameLayer::Default);
    auto* bare = engine::GameObject::Create("BareTrampolineLayer");
    bare->SetLayer(Game::Utility::GameLayer::Trampoline);
    auto* bareBox = bare->AddComponent<physics::BoxCollider>();
    auto* untagged = engine::GameObject::Create("UntaggedSetter");
    auto* untaggedBox = untagged->AddComponent<physics::BoxCollider>();
    auto* setter = untagged->AddComponent<VelocitySetter>();
    water_test::Wire wire;
    wire.objects["Director"] = untagged->transform();
    wire.objects["collider"] = untaggedBox;
    setter->Visit(wire);

    body->SetVelocity({0.0f, 0.0f, 20.0f});
    // The casts give the braced list a single element type, which the range loop needs to deduce
    // it.
    for (physics::Collider* other : {ColliderOf(offLayer), static_cast<physics::Collider*>(bareBox),
                                     static_cast<physics::Collider*>(untaggedBox)}) {
        handler->OnTriggerEnter(other);
        EXPECT_FLOAT_EQ(body->velocity().z, 20.0f) << other->gameObject()->name();
    }
    // A null collider must be tolerated and leave no record.
    handler->OnTriggerEnter(nullptr);
    EXPECT_TRUE(handler->TrampolineUsedRecords().empty());
}

TEST_F(TrampolineTest, AVelocitySetterSetsItsSpeedAlongItsDirector) {
    auto* object = engine::GameObject::Create("Setter");
    object->SetTag(VelocitySetter::kTag);
    auto* box = object->AddComponent<physics::BoxCollider>();
    auto* director = engine::GameObject::Create("Director", object->transform());
    director->transform()->SetLocalRotation(Quaternion::Euler(-10.0f, 5.0f, 0.0f));
    auto* setter = object->AddComponent<VelocitySetter>();
    water_test::Wire wire;
    wire.objects["Director"] = director->transform();
    wire.objects["collider"] = box;
    wire.floats["Speed"] = 45.0f;
    setter->Visit(wire);
    body->SetVelocity({3.0f, -2.0f, 80.0f});
    handler->OnTriggerEnter(box);
    // The incoming (3, -2, 80) plays no part: unlike a trampoline, the setter replaces both speed
    // and direction.
    const Vector3 expected = director->transform()->forward() * 45.0f;
    EXPECT_NEAR((body->velocity() - expected).magnitude(), 0.0f, 1e-4f);
    EXPECT_TRUE(handler->TrampolineUsedRecords().empty()) << "setters are not remembered";
}

TEST_F(TrampolineTest, TheTrampolineClearsItsEffectsWhenEnabledAndPlaysThemWithTheBounceTrigger) {
    Trampoline* trampoline = MakeTrampoline(50.0f, -45.0f, 1.0f);
    // Starts the effect first, so that the later checks prove enabling stopped it.
    fx->Play(true);
    ASSERT_TRUE(fx->isPlaying());
    trampoline->SetEnabled(false);
    trampoline->SetEnabled(true);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_EQ(Trampoline::BounceTriggerId(), engine::Animator::StringToHash("Bounce"));
    trampoline->PlayBounceEffect(); // without an animator only the effects play
    EXPECT_TRUE(fx->isPlaying());
}

// Each accepted bounce is announced once (the sound system plays the bounce for it); an ignored
// entry is not.
TEST_F(TrampolineTest, EachAcceptedBounceIsAnnouncedOnce) {
    struct Counter {
        int bounces = 0;
        void On(const void*, fw::GameEventArgs& e) {
            // Adds one only when the event converts to the bounce type.
            bounces += Game::GameEvent::OnCarBounceEventArgs::From(e) != nullptr;
        }
    } counter;
    const int id = Game::GameEvent::OnCarBounceEventArgs::UniqueId();
    events->Subscribe(id, fw::GameEventHandler::Bind<&Counter::On>(&counter));
    Trampoline* trampoline = MakeTrampoline(50.0f, -45.0f, 1.0f);
    body->SetVelocity({0.0f, 0.0f, 20.0f});
    handler->OnTriggerEnter(ColliderOf(trampoline));
    handler->OnTriggerEnter(ColliderOf(trampoline)); // within the ignore time
    engine::PlayerLoop::RunFrame(kDt);
    EXPECT_EQ(counter.bounces, 1);
    // The subscription holds the address of a local, so it has to end before counter goes out of
    // scope.
    events->Unsubscribe(id, fw::GameEventHandler::Bind<&Counter::On>(&counter));
}

TEST_F(TrampolineTest, TheHandlerHearsTriggerEventsOnlyWhileAttached) {
    Trampoline* trampoline = MakeTrampoline(50.0f, -90.0f, 1.0f);
    // Includes the fixture's own OnTrigger subscription, so the later checks compare with this
    // count less one and not with zero.
    const int handlersWith = events->Count(Game::GameEvent::OnCarTriggerEnterEventArgs::UniqueId());
    body->SetVelocity({0.0f, 0.0f, 10.0f});
    // Queued, not immediate: the velocity changes only once the next frame delivers it. At -90
    // degrees the bounce direction is straight up, so 10 m/s forward becomes 10 m/s upwards.
    events->Fire(this, Game::GameEvent::OnCarTriggerEnterEventArgs::Create(ColliderOf(trampoline)));
    engine::PlayerLoop::RunFrame(kDt);
    EXPECT_NEAR(body->velocity().y, 10.0f, 1e-4f) << "thrown straight up by the event";

    car->RemoveComponent(CarTrampolineHandler::UniqueId());
    EXPECT_EQ(events->Count(Game::GameEvent::OnCarTriggerEnterEventArgs::UniqueId()), handlersWith - 1);
    // Attached and removed again and again, the handler leaves no subscription behind.
    for (int i = 0; i < 20; ++i) {
        car->AddComponent(new CarTrampolineHandler());
        car->RemoveComponent(CarTrampolineHandler::UniqueId());
    }
    // A subscription left by each round would raise this count by 20.
    EXPECT_EQ(events->Count(Game::GameEvent::OnCarTriggerEnterEventArgs::UniqueId()), handlersWith - 1);
}

// The track's triggers, entered by bodies moving through them in the physics world.
class TrackTriggerTest : public TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        // Starts 10 m short of the triggers at z = 0. No trampoline handler is attached, so a
        // velocity setter's event doesn't change the car's speed here.
        MakeCar({0.0f, 1.0f, -10.0f});
    }
    // A body that is not a car (a part knocked off the car).
    physics::Rigidbody* MakeLooseBody(const Vector3& position) {
        auto* part = engine::GameObject::Create("Door");
        // The same layer as the car, so the layer alone can't tell the two apart; what this body
        // lacks is a CarEntity.
        part->SetLayer(6);
        part->transform()->SetPosition(position);
        auto* partBody = part->AddComponent<physics::Rigidbody>();
        partBody->SetUseGravity(false);
        part->AddComponent<physics::BoxCollider>()->SetSize({1.0f, 1.0f, 0.2f});
        return partBody;
    }
    // Runs frames until the car and the loose body have crossed z = 0.
    void DriveThrough(physics::Rigidbody* loose) {
        body->SetVelocity({0.0f, 0.0f, 20.0f});
        if (loose) loose->SetVelocity({0.0f, 0.0f, 20.0f});
        // 60 frames of 0.02 s at 20 m/s cover 24 m, from z = -10 to about 14 if nothing slows the
        // car.
        engine::PlayerLoop::RunFrames(60, kDt);
        ASSERT_GT(body->position().z, 5.0f);
    }
};

TEST_F(TrackTriggerTest, AJumpPlatformAnnouncesItsLimitsWhenTheCarEntersButNotForOtherBodies) {
    auto* object = engine::GameObject::Create("JumpPlatform");
    auto* box = object->AddComponent<physics::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({8.0f, 4.0f, 2.0f});
    auto* jump = object->AddComponent<JumpPlatTrigger>();
    water_test::Wire wire;
    wire.ranges["angleLimit"] = {-12.0f, 33.0f};
    wire.floats["constTime"] = 1.5f;
    jump->Visit(wire);
    // At x = 3 the part lies inside the 8 m wide trigger but clear of the car, whose box reaches
    // only 0.9 m to the side. The single jump recorded below therefore shows that the part was
    // ignored, not that it missed.
    physics::Rigidbody* loose = MakeLooseBody({3.0f, 1.0f, -10.0f});
    DriveThrough(loose);
    ASSERT_EQ(jumps.size(), 1u);
    EXPECT_FLOAT_EQ(jumps[0].minAngle, -12.0f);
    EXPECT_FLOAT_EQ(jumps[0].maxAngle, 33.0f);
    EXPECT_FLOAT_EQ(jumps[0].constTime, 1.5f);
    EXPECT_EQ(jumps[0].sender, jump);
}

TEST_F(TrackTriggerTest, AVelocitySetterFiresWithItsOwnColliderAndTheCarFiresWithItToo) {
    auto* object = engine::GameObject::Create("VelocitySetter");
    object->SetTag(VelocitySetter::kTag);
    auto* box = object->AddComponent<physics::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({6.0f, 2.0f, 2.0f});
    auto* setter = object->AddComponent<VelocitySetter>();
    water_test::Wire wire;
    wire.objects["Director"] = object->transform();
    wire.objects["collider"] = box;
    setter->Visit(wire);
    // At x = 2 the part also crosses the trigger, which reaches 3 m to each side, without touching
    // the car.
    physics::Rigidbody* loose = MakeLooseBody({2.0f, 1.0f, -10.0f});
    DriveThrough(loose);
    ASSERT_EQ(triggers.size(), 2u) << "one from the setter, one from the car; none for the loose part";
    for (const auto& t : triggers)
        EXPECT_EQ(t.other, box);
    // Either sender may come first. With exactly two records, these two checks together mean one
    // event from each.
    EXPECT_TRUE(triggers[0].sender == setter || triggers[1].sender == setter);
    EXPECT_TRUE(triggers[0].sender == car || triggers[1].sender == car);
}

} // namespace
} // namespace track_test
