// The world's step: forces and drag integrated into the bodies, Bullet stepped once per fixed
// step, the poses written back to the Transforms, and the interpolated or extrapolated poses the
// renderer sees between steps.

#include "platform/physics/detail/World.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace physics::detail {

using math::Quaternion;
using math::Vector3;

// Turns the pushes gathered since the last step into new velocities and leaves the poses to
// Bullet, which has its own gravity and damping switched off for these bodies. Step calls it for
// non-kinematic bodies and empties the accumulators afterwards.
void World::IntegrateForces(Rigidbody& rb, float dt) {
    BodyState& s = StateOf(rb);
    btRigidBody& b = *s.body;
    // Waking comes before the activity test: a sleeping body would otherwise return here and lose
    // its queued forces when Step clears them.
    if (s.hasForces) b.activate();
    if (!b.isActive()) return;
    constexpr auto F = static_cast<std::size_t>(ForceMode::Force);
    constexpr auto A = static_cast<std::size_t>(ForceMode::Acceleration);
    constexpr auto J = static_cast<std::size_t>(ForceMode::Impulse);
    constexpr auto V = static_cast<std::size_t>(ForceMode::VelocityChange);
    const float invMass = 1.0f / rb.mass();
    btVector3 v = b.getLinearVelocity();
    btVector3 a = s.linear[F] * invMass + s.linear[A];
    if (rb.useGravity()) a += ToBt(settings().gravity);
    // Forces and accelerations scale with dt, impulses and velocity changes do not. With mass 2
    // and dt 0.02, a force of 10 adds 0.1 m/s, an impulse of 10 adds 5 m/s.
    v += a * dt + s.linear[J] * invMass + s.linear[V];
    btVector3 w = b.getAngularVelocity();
    w += b.getInvInertiaTensorWorld() * (s.angular[F] * dt + s.angular[J]) + s.angular[A] * dt + s.angular[V];
    // Dividing rather than subtracting means that even a large positive drag slows the body
    // without reversing it: drag 1 at dt 0.02 keeps 1/1.02, about 98%.
    v *= 1.0f / (1.0f + rb.drag() * dt);
    w *= 1.0f / (1.0f + rb.angularDrag() * dt);
    const float maxW = rb.maxAngularVelocity();
    const float w2 = w.length2();
    // Shortens the spin but keeps its axis: with a limit of 7, a spin of 14 is halved.
    if (w2 > maxW * maxW && w2 > 0.0f) w *= maxW / std::sqrt(w2);
    v *= b.getLinearFactor();
    w *= b.getAngularFactor();
    b.setLinearVelocity(v);
    b.setAngularVelocity(w);
}

// A zero, negative or NaN dt is refused, and so is a call made while a step is running.
void World::Step(float dt) {
    if (!(dt > 0.0f) || inStep_) return;
    inStep_ = true;
    Sync();
    for (Rigidbody* rb : bodies_) {
        BodyState& s = StateOf(*rb);
        s.previousPosition = s.currentPosition;
        s.previousRotation = s.currentRotation;
        if (s.hasMovePosition || s.hasMoveRotation) {
            const Vector3 p = s.hasMovePosition ? s.movePosition : s.currentPosition;
            const Quaternion q = (s.hasMoveRotation ? s.moveRotation : s.currentRotation).normalized();
            if (rb->isKinematic()) {
                // Only the target moves: Bullet derives the velocity that carries the body there over
                // this step from the pose it had (the interpolation transform), and pushes with it.
                s.body->setWorldTransform(MakeTransform(p, q) * s.comFrame);
                dynamics_.updateSingleAabb(s.body.get());
            } else {
                // PlaceBody sets the previous pose to the target as well; restoring it lets
                // interpolation glide from the old pose instead of jumping.
                const Vector3 keepPrevP = s.previousPosition;
                const Quaternion keepPrevQ = s.previousRotation;
                PlaceBody(*rb, p, q);
                s.previousPosition = keepPrevP;
                s.previousRotation = keepPrevQ;
            }
            s.hasMovePosition = s.hasMoveRotation = false;
        }
        if (!rb->isKinematic()) IntegrateForces(*rb, dt);
        // Taken after the forces but before the solver changes the velocity through contacts.
        s.stepStartVelocity = s.body->getLinearVelocity();
        // Cleared for kinematic bodies too, so pushes queued on one are dropped rather than saved
        // until it turns dynamic.
        s.linear.fill(btVector3(0, 0, 0));
        s.angular.fill(btVector3(0, 0, 0));
        s.hasForces = false;
    }
    // One internal step of exactly dt (no substeps, no motion-state interpolation).
    dynamics_.stepSimulation(dt, 0, dt);
    lastStepFrame_ = engine::Time::frameCount();
    if (rebalanceInSteps_ > 0 && --rebalanceInSteps_ == 0) broadphase_.optimize();

    // Writing poses raises the change count. It is absorbed below only if nothing else had changed
    // since the sync; otherwise the next sync must still look.
    const bool clean = engine::Transform::ChangeCount() == seenChanges_;
    for (Rigidbody* rb : bodies_)
        WriteBack(*rb);
    if (clean) seenChanges_ = engine::Transform::ChangeCount();
    GatherContacts();
    inStep_ = false;
}

void World::WriteTransform(Rigidbody& rb, const Vector3& p, const Quaternion& q) {
    BodyState& s = StateOf(rb);
    engine::Transform* t = rb.transform();
    t->SetPositionAndRotation(p, q);
    // Read back rather than copied from p and q, since a parent's transform can round them.
    // SyncBodyPose compares against these values to tell our own writes from a move by game code.
    s.writtenPosition = t->position();
    s.writtenRotation = t->rotation();
    s.written = true;
}

void World::WriteBack(Rigidbody& rb) {
    BodyState& s = StateOf(rb);
    if (!s.inWorld) return;
    // Bullet's pose is the body's pose times comFrame, so the inverse recovers the pose the
    // Transform uses.
    const btTransform pose = s.body->getWorldTransform() * s.comFrame.inverse();
    const Vector3 p = FromBt(pose.getOrigin());
    const Quaternion q = FromBt(pose.getRotation());
    const bool moved = !Same(p, s.currentPosition) || !Same(q, s.currentRotation);
    s.currentPosition = p;
    s.currentRotation = q;
    if (!moved) return;
    UpdateFollowers(rb);
    // Interpolated and extrapolated bodies get their Transform from WriteRenderedPoses instead.
    if (rb.interpolation() == RigidbodyInterpolation::None) WriteTransform(rb, p, q);
}

void World::WriteRenderedPoses(bool exact) {
    const float dt = engine::Time::fixedDeltaTime();
    if (!(dt > 0.0f)) return;
    const double since = engine::Time::timeAsDouble() - static_cast<double>(engine::Time::fixedTime());
    // Fraction of a step elapsed since the last one: 0.005 s into a 0.02 s step gives 0.25.
    // Clamping limits extrapolation to one step ahead.
    const float alpha = exact ? 1.0f : std::clamp(static_cast<float>(since / dt), 0.0f, 1.0f);
    const bool clean = engine::Transform::ChangeCount() == seenChanges_;
    for (Rigidbody* rb : bodies_) {
        const RigidbodyInterpolation mode = rb->interpolation();
        BodyState& s = StateOf(*rb);
        if (mode == RigidbodyInterpolation::None || !s.inWorld) continue;
        Vector3 p;
        Quaternion q;
        if (exact) {
            p = s.currentPosition;
            q = s.currentRotation;
        } else if (mode == RigidbodyInterpolation::Interpolate) {
            p = Vector3::LerpUnclamped(s.previousPosition, s.currentPosition, alpha);
            q = Quaternion::Slerp(s.previousRotation, s.currentRotation, alpha);
        } else {
            const float ahead = alpha * dt;
            const btVector3 w = s.body->getAngularVelocity();
            p = s.currentPosition + FromBt(s.body->getLinearVelocity()) * ahead;
            // The angle is converted from radians to degrees, and the turn is multiplied on the
            // left because the angular velocity is in world axes.
            q = Quaternion::AngleAxis(w.length() * ahead * 57.29577951f, FromBt(w)) * s.currentRotation;
        }
        // Only the Transform gets the rendered pose; the body keeps its simulated one, and the
        // recorded write stops the next sync from teleporting it here.
        WriteTransform(*rb, p, q);
    }
    if (clean) seenChanges_ = engine::Transform::ChangeCount();
}

} // namespace physics::detail
