/*
 * Checks rigid bodies by setting one up, advancing the physics world, and comparing the pose,
 * velocity, sleep state or mass properties with values worked out by hand. A test gets its body
 * from FreeCube or DynamicBox, or adds a Rigidbody to an object of its own, then queues forces or
 * sets state and calls Step. Queued forces and MovePosition show up only after that call, while
 * SetPosition, SetVelocity and Sleep can be read back at once, so the order of set, step and read
 * is part of what is tested. The interpolation tests run whole player-loop frames instead, because
 * a shown pose depends on frame time as well as on steps.
 */
#include "PhysicsTestSupport.h"

#include "platform/physics/ForceMode.h"
#include "platform/physics/RigidbodyConstraints.h"
#include "platform/physics/RigidbodyInterpolation.h"
#include "tests/support/FieldAccess.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace physicstest {
namespace {

using physics::ForceMode;
using physics::Rigidbody;
using physics::RigidbodyConstraints;

class RigidbodyTest : public PhysicsTest {
protected:
    // A free 1 m cube with no gravity or damping, so one step shows only what was added.
    static Rigidbody* FreeCube(float mass) {
        // Tests that let the cube stay put rely on this start height of 10.
        Rigidbody* rb = DynamicBox("cube", Vector3{0, 10, 0}, mass);
        rb->SetUseGravity(false);
        // Linear drag needs no call here: a new body has none, which
        // LoadedFieldsKeepTheSettersBounds checks.
        rb->SetAngularDrag(0.0f);
        return rb;
    }
};

TEST_F(RigidbodyTest, BoxFallsAndComesToRestOnAStaticBox) {
    StaticBox("ground", Vector3{0, 0, 0}, Vector3{10, 1, 10});
    Rigidbody* rb = DynamicBox("box", Vector3{0, 3, 0});
    // 150 steps are 3 s. The 2 m fall takes about 0.64 s, which leaves over 2 s to settle.
    Step(150);
    // Ground top at 0.5, half the box above it.
    EXPECT_NEAR(rb->position().y, 1.0f, 0.005f);
    EXPECT_LT(rb->velocity().magnitude(), 0.01f);
    // The tolerance is far tighter than for the resting height, because this compares two copies
    // of one pose rather than the solver's result.
    EXPECT_TRUE(Near(rb->transform()->position(), rb->position(), 1e-6f));
    EXPECT_TRUE(Near(rb->transform()->up(), Vector3::up, 1e-3f)) << "lands flat and stays flat";
}

// Runs one table of cases through the same two steps. The first step must give the expected
// velocity and the second must leave it alone.
TEST_F(RigidbodyTest, ForceModesGiveTheTextbookVelocityChangeOverOneStep) {
    // mass 2 kg, step 0.02 s; a 1 m cube of 2 kg has I = m / 6 = 1/3 kg·m² about every axis.
    constexpr float m = 2.0f, dt = 0.02f, inertia = 2.0f / 6.0f;
    struct Case {
        const char* name;
        ForceMode mode;
        // Picks AddTorque over AddForce, and decides which of the two velocities should change and
        // which should stay zero.
        bool angular;
        Vector3 input;
        Vector3 expected;
    };
    // Force and Acceleration scale with the step, Impulse and VelocityChange do not; Force and
    // Impulse divide by mass or inertia, the others do not. So 10 N gives 10 / 2 * 0.02 = 0.1 m/s,
    // while an impulse of 3 gives 3 / 2 = 1.5 m/s. The torque of 0.5 gives 0.5 * 3 * 0.02 = 0.03
    // rad/s.
    const Case cases[] = {
        {"Force", ForceMode::Force, false, {10, 0, 0}, {10 / m * dt, 0, 0}},
        {"Acceleration", ForceMode::Acceleration, false, {0, 10, 0}, {0, 10 * dt, 0}},
        {"Impulse", ForceMode::Impulse, false, {0, 0, 3}, {0, 0, 3 / m}},
        {"VelocityChange", ForceMode::VelocityChange, false, {1, -2, 3}, {1, -2, 3}},
        {"torque Force", ForceMode::Force, true, {0, 0.5f, 0}, {0, 0.5f / inertia * dt, 0}},
        {"torque Acceleration", ForceMode::Acceleration, true, {0.5f, 0, 0}, {0.5f * dt, 0, 0}},
        {"torque Impulse", ForceMode::Impulse, true, {0, 0, 0.5f}, {0, 0, 0.5f / inertia}},
        {"torque VelocityChange", ForceMode::VelocityChange, true, {0.5f, 0.25f, 0}, {0.5f, 0.25f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the cube of the previous case, which would otherwise overlap the new one at the
        // same spot and push it.
        engine::Runtime::Reset();
        Rigidbody* rb = FreeCube(m);
        // The expected spins are computed from this inertia, so the case stops here if it does not
        // hold.
        ASSERT_TRUE(Near(rb->inertiaTensor(), Vector3{inertia, inertia, inertia}, 1e-5f));
        if (c.angular)
            rb->AddTorque(c.input, c.mode);
        else
            rb->AddForce(c.input, c.mode);
        EXPECT_TRUE(Near(rb->velocity(), Vector3::zero)) << "forces wait for the step";
        Step();
        EXPECT_TRUE(Near(c.angular ? rb->angularVelocity() : rb->velocity(), c.expected, 1e-5f));
        // The other velocity must stay zero: a force through the centre of mass gives no spin, and
        // a torque gives no travel.
        EXPECT_TRUE(Near(c.angular ? rb->velocity() : rb->angularVelocity(), Vector3::zero, 1e-6f));
        // Nothing is added before this second step. A force kept from the first would double the
        // result, for example 0.1 to 0.2 m/s.
        Step();
        EXPECT_TRUE(Near(c.angular ? rb->angularVelocity() : rb->velocity(), c.expected, 1e-5f))
            << "applied once, then cleared";
    }
}

TEST_F(RigidbodyTest, ForcesAddedInOneStepAddUpAndRelativeOnesTurnWithTheBody) {
    Rigidbody* rb = FreeCube(1.0f);
    rb->SetRotation(Quaternion::Euler(0, 90, 0)); // local forward is world right
    rb->AddForce(Vector3{0, 0, 1}, ForceMode::VelocityChange);
    rb->AddRelativeForce(Vector3{0, 0, 2}, ForceMode::VelocityChange);
    rb->AddRelativeTorque(Vector3{0, 0, 0.5f}, ForceMode::VelocityChange);
    Step();
    // The world force stays (0, 0, 1) and the relative one turns into (2, 0, 0), so the sum is (2,
    // 0, 1).
    EXPECT_TRUE(Near(rb->velocity(), Vector3{2, 0, 1}, 1e-5f));
    // The local Z torque turns the same way as the force, onto world X.
    EXPECT_TRUE(Near(rb->angularVelocity(), Vector3{0.5f, 0, 0}, 1e-5f));
}

TEST_F(RigidbodyTest, ForceAtAPositionAlsoTurnsTheBodyByItsLever) {
    Rigidbody* rb = FreeCube(1.0f);
    // The lever is measured from the centre of mass, so the point of attack is built from it
    // rather than from the transform.
    const Vector3 com = rb->worldCenterOfMass();
    // Up at one metre along +X: torque (1, 0, 0) x (0, 1, 0) = (0, 0, 1), Δω = torque / I.
    rb->AddForceAtPosition(Vector3{0, 1, 0}, com + Vector3{1, 0, 0}, ForceMode::Impulse);
    Step();
    EXPECT_TRUE(Near(rb->velocity(), Vector3{0, 1, 0}, 1e-5f));
    // A 1 kg unit cube has I = 1/6, so the spin is 1 / (1/6) = 6 rad/s. That stays under the
    // default cap of 7, which would otherwise hide the result.
    EXPECT_TRUE(Near(rb->angularVelocity(), Vector3{0, 0, 6.0f}, 1e-4f));
}

// The expected values are 10 / 1.04 = 9.615 m/s and 1 / 1.1 = 0.909 rad/s. With drag of zero or
// more the divisor is at least 1, so damping in this form can slow a body but cannot reverse it,
// as a factor of 1 - drag * step would for large drag.
TEST_F(RigidbodyTest, DragDampsAsOneOverOnePlusDragTimesStep) {
    Rigidbody* rb = FreeCube(1.0f);
    rb->SetDrag(2.0f);
    rb->SetAngularDrag(5.0f);
    rb->SetVelocity(Vector3{10, 0, 0});
    rb->SetAngularVelocity(Vector3{0, 1, 0});
    Step();
    EXPECT_NEAR(rb->velocity().x, 10.0f / (1.0f + 2.0f * kStep), 1e-5f);
    EXPECT_NEAR(rb->angularVelocity().y, 1.0f / (1.0f + 5.0f * kStep), 1e-5f);
}

TEST_F(RigidbodyTest, AngularSpeedIsCappedAtTheMaximum) {
    Rigidbody* rb = FreeCube(1.0f);
    EXPECT_FLOAT_EQ(rb->maxAngularVelocity(), 7.0f);
    // Asks for 100 rad/s, far above the cap, so the result shows the cap alone.
    rb->AddTorque(Vector3{0, 100, 0}, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(rb->angularVelocity().magnitude(), 7.0f, 1e-4f);
    rb->SetMaxAngularVelocity(50.0f);
    // Starts from the 7 rad/s left by the first part. The sum of 107 is again over the limit, now
    // 50.
    rb->AddTorque(Vector3{0, 100, 0}, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(rb->angularVelocity().magnitude(), 50.0f, 1e-3f);
}

TEST_F(RigidbodyTest, GravityPullsUnlessTurnedOffAndCanBeChanged) {
    Rigidbody* rb = DynamicBox("box", Vector3{0, 100, 0});
    rb->SetAngularDrag(0.0f);
    Step();
    // One step from rest gives -9.81 * 0.02 = -0.1962 m/s.
    EXPECT_NEAR(rb->velocity().y, -9.81f * kStep, 1e-5f);
    physics::Physics::SetGravity(Vector3{1, 0, 0});
    Step();
    // Only the new gravity acts along X, so X shows it apart from the fall speed already gained
    // along Y.
    EXPECT_NEAR(rb->velocity().x, kStep, 1e-6f);
    rb->SetUseGravity(false);
    // Clears the speed gathered so far; turning gravity off stops further pull but does not take
    // back velocity.
    rb->SetVelocity(Vector3::zero);
    Step();
    EXPECT_TRUE(Near(rb->velocity(), Vector3::zero));
}

TEST_F(RigidbodyTest, ConstraintsFreezeTheirAxesThroughForcesAndContacts) {
    StaticBox("ground", Vector3{0, 0, 0}, Vector3{10, 1, 10});
    // A box dropped onto the edge of the ground would tip over and slide; frozen, it does neither.
    Rigidbody* rb = DynamicBox("box", Vector3{4.8f, 2, 0});
    // Y is the one axis left free, so the box can still fall while the other five are held.
    rb->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                       RigidbodyConstraints::FreezeRotation);
    // Pushes along both frozen position axes, and the torque below along the three frozen rotation
    // axes. The fall then adds contact impulses, so the freeze is tested against both sources.
    rb->AddForce(Vector3{50, 0, 50}, ForceMode::Impulse);
    rb->AddTorque(Vector3{5, 5, 5}, ForceMode::Impulse);
    // 2 s, against about 0.45 s for the 1 m fall from y = 2 to y = 1.
    Step(100);
    EXPECT_NEAR(rb->position().x, 4.8f, 1e-5f);
    EXPECT_NEAR(rb->position().z, 0.0f, 1e-5f);
    EXPECT_NEAR(rb->position().y, 1.0f, 0.005f) << "Y stays free: it fell onto the ground";
    EXPECT_TRUE(Near(rb->transform()->up(), Vector3::up, 1e-5f));
    EXPECT_TRUE(Near(rb->angularVelocity(), Vector3::zero, 1e-6f));
}

TEST_F(RigidbodyTest, KinematicBodyFollowsMovePositionAndPushesWhatItMeets) {
    Rigidbody* pusher = DynamicBox("pusher", Vector3{0, 0, 0}, 1.0f);
    pusher->SetIsKinematic(true);
    // A unit box despite its name. Its near face is at x = 1 and the pusher's front face at 0.5,
    // so they meet after 0.5 / 0.05 = 10 of the 40 steps.
    Rigidbody* ball = DynamicBox("ball", Vector3{1.5f, 0, 0}, 1.0f);
    ball->SetUseGravity(false);
    // 2.5 m/s along +X.
    for (int i = 1; i <= 40; ++i) {
        // The target is absolute and computed from the step number, so rounding does not build up
        // over the loop.
        pusher->MovePosition(Vector3{0.05f * static_cast<float>(i), 0, 0});
        Step();
        ASSERT_NEAR(pusher->position().x, 0.05f * static_cast<float>(i), 1e-5f)
            << "contacts never move a kinematic body";
    }
    // Nobody sets this velocity: it follows from the move, 0.05 m / 0.02 s. The contact needs it
    // to push the other box along.
    EXPECT_NEAR(pusher->velocity().x, 2.5f, 1e-3f);
    EXPECT_GT(ball->velocity().x, 1.0f) << "pushed";
    // Touching unit boxes have centres 1 m apart, so this allows up to 0.1 m of overlap.
    EXPECT_GT(ball->position().x, pusher->position().x + 0.9f) << "kept out of the pusher";
    pusher->AddForce(Vector3{0, 1000, 0});
    Step();
    // The pusher still has gravity switched on, so this shows that neither gravity nor the force
    // gets through.
    EXPECT_NEAR(pusher->position().y, 0.0f, 1e-6f) << "forces do not move a kinematic body";
}

TEST_F(RigidbodyTest, TransformMovedByGameCodeMovesTheBodyAndKeepsItsVelocity) {
    Rigidbody* rb = FreeCube(1.0f);
    rb->SetVelocity(Vector3{1, 0, 0});
    Step();
    rb->transform()->SetPosition(Vector3{5, 0, 0});
    // Reading the body picks up the transform's new pose without waiting for a step.
    EXPECT_TRUE(Near(rb->position(), Vector3{5, 0, 0})) << "seen before the next step";
    Step();
    // The step goes on from the new place: 5 + 1 * 0.02 = 5.02. An old pose kept inside the world
    // would bring the body back near x = 0.
    EXPECT_TRUE(Near(rb->position(), Vector3{5 + kStep, 0, 0}, 1e-5f));
    EXPECT_TRUE(Near(rb->velocity(), Vector3{1, 0, 0}, 1e-6f));
}

TEST_F(RigidbodyTest, MovingAParentMovesTheBodyWithIt) {
    engine::GameObject* rig = engine::GameObject::Create("rig");
    Rigidbody* rb = FreeCube(1.0f);
    // The rig is still at the origin, so the cube's local and world poses agree here.
    rb->transform()->SetParent(rig->transform());
    Step();
    // Only the parent's transform is written. The cube keeps its local (0, 10, 0), which now means
    // (0, 10, 7) in the world.
    rig->transform()->SetPosition(Vector3{0, 0, 7});
    Step();
    EXPECT_TRUE(Near(rb->position(), Vector3{0, 10, 7}, 1e-5f));
    // A step yields a world pose, which has to be turned back into a local one. Written as local
    // by mistake, it would shift the body by another 7 m along Z.
    Step(3);
    EXPECT_TRUE(Near(rb->position(), Vector3{0, 10, 7}, 1e-5f))
        << "no drift once written back under a parent";
}

TEST_F(RigidbodyTest, MovePositionOfADynamicBodyPlacesItAtTheStep) {
    Rigidbody* rb = FreeCube(1.0f);
    rb->SetVelocity(Vector3{1, 0, 0});
    // The request waits for the step, unlike SetPosition, which moves the body at once.
    rb->MovePosition(Vector3{0, 20, 0});
    rb->MoveRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(Near(rb->position(), Vector3{0, 10, 0})) << "not before the step";
    Step();
    // The body is placed at the target and then also moves by its own velocity, 1 * 0.02 along X.
    // On a dynamic body the move does not replace the velocity, as it does on a kinematic one.
    EXPECT_TRUE(Near(rb->position(), Vector3{kStep, 20, 0}, 1e-5f));
    EXPECT_TRUE(Near(rb->transform()->forward(), Vector3::right, 1e-5f));
}

TEST_F(RigidbodyTest, SettingPositionOrRotationTeleportsBodyAndTransformAtOnce) {
    Rigidbody* rb = FreeCube(1.0f);
    rb->SetPosition(Vector3{3, 4, 5});
    rb->SetRotation(Quaternion::Euler(0, 0, 90));
    EXPECT_TRUE(Near(rb->transform()->position(), Vector3{3, 4, 5}));
    // A quarter turn about Z takes local right to world up.
    EXPECT_TRUE(Near(rb->transform()->right(), Vector3::up, 1e-5f));
    EXPECT_TRUE(Near(rb->position(), Vector3{3, 4, 5}));
    Step();
    EXPECT_TRUE(Near(rb->position(), Vector3{3, 4, 5}, 1e-6f)) << "a teleport gives no velocity";
}

TEST_F(RigidbodyTest, InterpolatedTransformShowsThePoseOneStepBehindTheFrameTime) {
    Rigidbody* rb = FreeCube(1.0f);
    rb->SetInterpolation(physics::RigidbodyInterpolation::Interpolate);
    rb->SetVelocity(Vector3{1, 0, 0});
    // Frames of 1/60 s against steps of 1/50 s: some frames have no step at all.
    bool sawFrameWithoutStep = false;
    // 30 frames cover 0.5 s, which holds only 25 steps.
    for (int frame = 0; frame < 30; ++frame) {
        const double fixedBefore = engine::Time::fixedTime();
        engine::PlayerLoop::RunFrame(1.0f / 60.0f);
        // Exact comparison is right here: without a step the clock keeps the very same value.
        if (engine::Time::fixedTime() == fixedBefore) sawFrameWithoutStep = true;
        const float t = static_cast<float>(engine::Time::timeAsDouble());
        // At 1 m/s from x = 0, the position in metres equals the elapsed fixed time in seconds.
        EXPECT_NEAR(rb->position().x, engine::Time::fixedTime(), 1e-4f) << "the body itself is exact";
        // The transform blends the last two step poses, so it trails by one step. After the second
        // frame t is 0.0333, and it shows 0.0133, between the poses at 0 and 0.02. During the
        // first frame t - kStep is negative, so the start pose is shown.
        EXPECT_NEAR(rb->transform()->position().x, std::max(0.0f, t - kStep), 1e-4f) << "frame " << frame;
    }
    EXPECT_TRUE(sawFrameWithoutStep);
}

TEST_F(RigidbodyTest, ExtrapolatedTransformRunsAheadByTheVelocity) {
    Rigidbody* rb = FreeCube(1.0f);
    rb->SetInterpolation(physics::RigidbodyInterpolation::Extrapolate);
    rb->SetVelocity(Vector3{1, 0, 0});
    for (int frame = 0; frame < 12; ++frame) {
        engine::PlayerLoop::RunFrame(1.0f / 60.0f);
        // The shown pose is the last step's pose plus velocity times the time since that step. At
        // 1 m/s that equals the frame time: at t = 0.0333 the body stands at 0.02 and the
        // transform 0.0133 further on.
        EXPECT_NEAR(rb->transform()->position().x, static_cast<float>(engine::Time::timeAsDouble()), 1e-4f);
    }
}

TEST_F(RigidbodyTest, SimulateWithoutTheLoopWritesExactPosesEvenWhenInterpolated) {
    Rigidbody* rb = FreeCube(1.0f);
    rb->SetInterpolation(physics::RigidbodyInterpolation::Interpolate);
    rb->SetVelocity(Vector3{1, 0, 0});
    for (int i = 0; i < 5; ++i)
        physics::Physics::Simulate(0.1f);
    // Five steps of 0.1 s at 1 m/s. An interpolated pose would lag behind at 0.4.
    EXPECT_NEAR(rb->transform()->position().x, 0.5f, 1e-5f);
    // A step of zero length must leave the body where it is. The check below also fails on NaN, so
    // a division by the step length would show.
    physics::Physics::Simulate(0.0f);
    EXPECT_NEAR(rb->position().x, 0.5f, 1e-5f);
}

TEST_F(RigidbodyTest, SleepStopsTheBodyUntilWokenOrPushed) {
    StaticBox("ground", Vector3{0, 0, 0}, Vector3{10, 1, 10});
    Rigidbody* rb = DynamicBox("box", Vector3{0, 1, 0});
    // The box starts exactly on the ground's surface, so a few steps are enough to make contact.
    Step(5);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_TRUE(Near(rb->velocity(), Vector3::zero));
    // Gravity is still on, so a body that was not really asleep would be integrated again here.
    Step(5);
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    rb->Sleep();
    // Adding a force wakes the body at the call, not at the step, so that the step does not skip
    // it.
    rb->AddForce(Vector3{0, 50, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb->IsSleeping());
    Step();
    // 50 m/s over 0.02 s lifts the box by about 1 m, from 1 to 2.
    EXPECT_GT(rb->position().y, 1.5f);
}

TEST_F(RigidbodyTest, ABodyAtRestFallsAsleepByItself) {
    StaticBox("ground", Vector3{0, 0, 0}, Vector3{10, 1, 10});
    Rigidbody* rb = DynamicBox("box", Vector3{0, 1.01f, 0});
    // 4 s for a drop of 1 cm, which leaves ample time at rest for the sleep to set in.
    Step(200);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_NEAR(rb->position().y, 1.0f, 0.005f) << "asleep where it rests";
}

TEST_F(RigidbodyTest, ChildCollidersFormOneCompoundWithVolumeWeightedMass) {
    engine::GameObject* root = engine::GameObject::Create("car");
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetMass(2.0f);
    // Equal volumes split the body's 2 kg evenly. The total stays 2 kg however many parts are
    // added.
    for (float x : {-1.0f, 1.0f}) {
        engine::GameObject* part = engine::GameObject::Create("part", root->transform());
        part->transform()->SetLocalPosition(Vector3{x, 0, 0});
        part->AddComponent<physics::BoxCollider>();
    }
    // Two unit cubes of 1 kg at x = ±1: I = 2 · 1/6 about X; 2 · (1/6 + 1) about Y and Z.
    EXPECT_TRUE(Near(rb->centerOfMass(), Vector3::zero, 1e-5f));
    const Vector3 I = rb->inertiaTensor();
    EXPECT_NEAR(I.x, 2.0f / 6.0f, 1e-4f);
    // A part's own 1/6 plus mass times squared distance, 1 * 1², gives 7/6, and 7/3 for the pair.
    // About X the parts lie on the axis, so the distance term drops out.
    EXPECT_NEAR(I.y, 2.0f * (1.0f / 6.0f + 1.0f), 1e-4f);
    EXPECT_NEAR(I.z, 2.0f * (1.0f / 6.0f + 1.0f), 1e-4f);

    // A third, bigger part pulls the centre of mass its way: 8 m³ at z = 2 against 2 m³ at z = 0.
    engine::GameObject* big = engine::GameObject::Create("big", root->transform());
    big->transform()->SetLocalPosition(Vector3{0, 0, 2});
    big->AddComponent<physics::BoxCollider>()->SetSize(Vector3{2, 2, 2});
    // (8 * 2 + 2 * 0) / 10 = 1.6. There is no step in between: a new collider must count as soon
    // as the centre is read.
    EXPECT_TRUE(Near(rb->centerOfMass(), Vector3{0, 0, 1.6f}, 1e-4f));
    EXPECT_TRUE(Near(rb->worldCenterOfMass(), Vector3{0, 0, 1.6f}, 1e-4f));

    // The game's added offset stays on top of the automatic value.
    rb->SetCenterOfMass(rb->centerOfMass() + Vector3{0, -0.5f, 0});
    EXPECT_TRUE(Near(rb->centerOfMass(), Vector3{0, -0.5f, 1.6f}, 1e-4f));
    // Takes the big part out of the compound, which would move an automatic centre back to zero.
    big->SetActive(false);
    EXPECT_TRUE(Near(rb->centerOfMass(), Vector3{0, -0.5f, 1.6f}, 1e-4f)) << "an explicit centre stays put";
    // Returns to the automatic value, computed from the parts active now. The big one is off, so
    // the two small cubes balance at zero.
    rb->ResetCenterOfMass();
    EXPECT_TRUE(Near(rb->centerOfMass(), Vector3::zero, 1e-5f));
}

TEST_F(RigidbodyTest, CompoundRestsOnAllItsPartsAndMovesAsOne) {
    StaticBox("ground", Vector3{0, 0, 0}, Vector3{20, 1, 20});
    engine::GameObject* root = engine::GameObject::Create("car");
    root->transform()->SetPosition(Vector3{0, 2, 0});
    // The root has no collider of its own; it stands only on those of its children.
    auto* rb = root->AddComponent<Rigidbody>();
    engine::GameObject* front = engine::GameObject::Create("front", root->transform());
    front->transform()->SetLocalPosition(Vector3{0, 0, 1.5f});
    front->AddComponent<physics::BoxCollider>();
    engine::GameObject* rear = engine::GameObject::Create("rear", root->transform());
    rear->transform()->SetLocalPosition(Vector3{0, 0, -1.5f});
    rear->AddComponent<physics::BoxCollider>();
    Step(150);
    EXPECT_NEAR(rb->position().y, 1.0f, 0.005f);
    EXPECT_TRUE(Near(rb->transform()->forward(), Vector3::forward, 1e-3f)) << "level on both parts";
    // The parts have no bodies, so they must follow the root through the hierarchy and keep their
    // offsets of 1.5.
    EXPECT_TRUE(Near(front->transform()->position(), Vector3{0, 1, 1.5f}, 0.006f));
    EXPECT_TRUE(Near(rear->transform()->position(), Vector3{0, 1, -1.5f}, 0.006f));
}

TEST_F(RigidbodyTest, PointVelocityAddsTheSpinAroundTheCentreOfMass) {
    Rigidbody* rb = FreeCube(1.0f);
    rb->SetVelocity(Vector3{0, 0, 2});
    rb->SetAngularVelocity(Vector3{0, 0, 1});
    const Vector3 com = rb->worldCenterOfMass();
    // The velocity at a point is v + ω x r: (0, 0, 1) x (1, 0, 0) = (0, 1, 0), plus (0, 0, 2).
    EXPECT_TRUE(Near(rb->GetPointVelocity(com + Vector3{1, 0, 0}), Vector3{0, 1, 2}));
    // This one takes a local point. The cube is not rotated, so (0, 0, 1) x (0, 1, 0) = (-1, 0, 0)
    // holds in world axes too.
    EXPECT_TRUE(Near(rb->GetRelativePointVelocity(Vector3{0, 1, 0}), Vector3{-1, 0, 2}));
}

TEST_F(RigidbodyTest, MassMustBePositive) {
    Rigidbody* rb = FreeCube(1.0f);
    EXPECT_THROW(rb->SetMass(0.0f), std::invalid_argument);
    EXPECT_THROW(rb->SetMass(-3.0f), std::invalid_argument);
    // A refused value leaves the old mass in place.
    EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
}

// Loading reads the fields directly, past the setters: the setters' bounds must hold there too. A
// negative drag used to divide by zero in the world step.
TEST_F(RigidbodyTest, LoadedFieldsKeepTheSettersBounds) {
    // Zero is refused for the mass only; both drags may be zero, so they are tried with negative
    // values.
    const struct {
        const char* field;
        double value;
    } cases[] = {{"mass", 0.0}, {"mass", -3.0}, {"drag", -1.0}, {"angularDrag", -1.0}};
    for (const auto& c : cases) {
        Rigidbody* rb = FreeCube(2.0f);
        // Written out instead of EXPECT_THROW because the message is checked too.
        try {
            testing_fields::WriteFields(*rb, {{c.field, c.value}});
            ADD_FAILURE() << c.field << " = " << c.value << " was accepted";
        } catch (const std::invalid_argument& e) {
            // The message must give the field's name in quotes, so that bad data can be traced to
            // its field.
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.field + "\""), std::string::npos)
                << e.what();
        }
        // A refused load must leave the body as FreeCube made it.
        EXPECT_FLOAT_EQ(rb->mass(), 2.0f) << c.field;
        EXPECT_FLOAT_EQ(rb->drag(), 0.0f) << c.field;
        EXPECT_FLOAT_EQ(rb->angularDrag(), 0.0f) << c.field;
    }
    Rigidbody* rb = FreeCube(2.0f);
    testing_fields::WriteFields(*rb, {{"mass", 4.0}, {"drag", 0.5}});
    EXPECT_FLOAT_EQ(rb->mass(), 4.0f);
    EXPECT_FLOAT_EQ(rb->drag(), 0.5f);
    Step();
    // The cubes of the earlier cases still stand at the same spot, so the exact position is not
    // predictable; it only has to be a number.
    EXPECT_TRUE(std::isfinite(rb->position().y));
}

TEST_F(RigidbodyTest, DisablingTheBodyMakesItsCollidersStaticAndEnablingResumes) {
    Rigidbody* rb = DynamicBox("box", Vector3{0, 5, 0});
    Step();
    rb->SetEnabled(false);
    const float y = rb->transform()->position().y;
    Step(10);
    // Exact equality holds because nothing writes the transform while the body is off.
    EXPECT_FLOAT_EQ(rb->transform()->position().y, y);
    // The component still exists, but a disabled body no longer owns the collider.
    EXPECT_EQ(rb->GetComponent<physics::BoxCollider>()->attachedRigidbody(), nullptr);
    rb->SetEnabled(true);
    Step(10);
    EXPECT_LT(rb->transform()->position().y, y);
}

TEST_F(RigidbodyTest, InstantiatedBodyWithChildCollidersSimulatesOnItsOwn) {
    engine::GameObject* original = engine::GameObject::Create("car");
    auto* rb = original->AddComponent<Rigidbody>();
    rb->SetMass(3.0f);
    rb->SetUseGravity(false);
    engine::GameObject* part = engine::GameObject::Create("part", original->transform());
    part->AddComponent<physics::BoxCollider>()->SetSize(Vector3{2, 1, 4});
    engine::GameObject* copy = engine::GameObject::Instantiate(*original);
    // Out of the original's way: the two would push each other apart.
    copy->transform()->SetPosition(Vector3{0, 0, 10});
    auto* copyBody = copy->GetComponent<Rigidbody>();
    ASSERT_NE(copyBody, nullptr);
    EXPECT_FLOAT_EQ(copyBody->mass(), 3.0f);
    EXPECT_FALSE(copyBody->useGravity());
    // Reached through the copy's own hierarchy, so it is the cloned child and not the original's.
    auto* copyBox = copy->transform()->GetChild(0)->gameObject()->GetComponent<physics::BoxCollider>();
    ASSERT_NE(copyBox, nullptr);
    // The cloned collider must attach to the cloned body. Bound to the original, it would move
    // with the wrong object.
    EXPECT_EQ(copyBox->attachedRigidbody(), copyBody);
    EXPECT_TRUE(Near(copyBox->size(), Vector3{2, 1, 4}));
    copyBody->SetVelocity(Vector3{1, 0, 0});
    Step();
    EXPECT_NEAR(copy->transform()->position().x, kStep, 1e-5f);
    EXPECT_FLOAT_EQ(original->transform()->position().x, 0.0f);
}

} // namespace
} // namespace physicstest
