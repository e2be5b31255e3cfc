#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RigidbodyConstraints.h"
#include "platform/physics/RigidbodyInterpolation.h"

#include <memory>

namespace physics {

namespace detail {
class World;
struct BodyState;
} // namespace detail

// A simulated rigid body on a GameObject. Its shape is the set of solid colliders on its object and
// below it (see Collider); it has no shape of its own. Each physics step (the loop's PhysicsStep
// phase, once per fixed step) moves it under gravity, the forces added since the last step and the
// contacts, and writes its pose back to its Transform.
//
// The Transform and the body stay in step both ways: game code may move the Transform (or a parent
// of it) and the body follows before the next query or step, keeping its velocities. Enabling the
// component or activating its object puts the body into the world; disabling takes it out (its
// colliders then become static, or join a body further up).
//
// Units: metres, seconds, kilograms, radians for angular quantities. Vectors are world space unless
// the name says relative/local. Main thread only.
class Rigidbody final : public engine::Behaviour {
public:
    Rigidbody();
    // Copies the settings (mass, drags, flags, constraints, explicit centre of mass / inertia), not
    // the motion: a clone starts at rest.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    // Kilograms (default 1). Values at or below zero are refused (std::invalid_argument).
    float mass() const { return mass_; }
    void SetMass(float kilograms);

    // Linear damping in 1/s (default 0): each step v *= 1 / (1 + drag · dt).
    float drag() const { return drag_; }
    void SetDrag(float perSecond);
    // Angular damping in 1/s (default 0.05), applied to ω like drag to v.
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond);
    // Cap on |ω| in rad/s (default 7), applied after forces and damping each step.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    // Gravity (Physics::gravity) acts on the body (default true).
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);

    // A kinematic body is moved only by game code (MovePosition / MoveRotation, or its Transform);
    // it ignores forces, gravity and contacts but pushes dynamic bodies it moves into.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);

    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation mode);

    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);

    // Linear velocity of the centre of mass, m/s. Setting it wakes the body (a non-zero value);
    // forces added this step still apply on top at the next step.
    math::Vector3 velocity() const;
    void SetVelocity(const math::Vector3& velocity);
    // rad/s about the world axes through the centre of mass.
    math::Vector3 angularVelocity() const;
    void SetAngularVelocity(const math::Vector3& omega);

    // The exact simulated pose of the body's Transform origin (not the interpolated Transform).
    math::Vector3 position() const;
    math::Quaternion rotation() const;
    // Teleports the body at once (velocities kept) and moves the Transform with it.
    void SetPosition(const math::Vector3& position);
    void SetRotation(const math::Quaternion& rotation);

    // Moves the body to the pose during the next step. A kinematic body travels there with the
    // velocity that takes it there in one step, so it pushes what it meets; a dynamic body is
    // placed there like SetPosition, but at the step. The last call before a step wins.
    void MovePosition(const math::Vector3& position);
    void MoveRotation(const math::Quaternion& rotation);

    // Centre of mass in the body's local space (rotated with it, not scaled). Automatic from the
    // colliders (volume-weighted) until set; the game adds its offset with
    // SetCenterOfMass(centerOfMass() + offset).
    math::Vector3 centerOfMass() const;
    void SetCenterOfMass(const math::Vector3& local);
    // Back to the automatic centre of mass.
    void ResetCenterOfMass();
    math::Vector3 worldCenterOfMass() const;

    // Principal moments of inertia in kg·m², about the centre of mass, along the axes
    // inertiaTensorRotation (local space). Automatic from the colliders until set. A body without
    // solid colliders has (1, 1, 1) scaled by its mass.
    math::Vector3 inertiaTensor() const;
    math::Quaternion inertiaTensorRotation() const;
    void SetInertiaTensor(const math::Vector3& principalMoments);
    void SetInertiaTensorRotation(const math::Quaternion& rotation);
    void ResetInertiaTensor();

    // Forces for the next step; see ForceMode for the units. A non-zero force wakes the body;
    // kinematic bodies ignore forces. Relative variants take the vector in the body's local axes.
    void AddForce(const math::Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const math::Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const math::Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const math::Vector3& torque, ForceMode mode = ForceMode::Force);
    // A force applied at a world point: the force plus the torque (point − worldCenterOfMass) × force.
    void AddForceAtPosition(const math::Vector3& force, const math::Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);

    // Velocity of the body's material at a world point: v + ω × (point − worldCenterOfMass).
    math::Vector3 GetPointVelocity(const math::Vector3& worldPoint) const;
    // The same for a point given in the body's local space.
    math::Vector3 GetRelativePointVelocity(const math::Vector3& localPoint) const;

    // A body at rest for a while falls asleep (it stops simulating until touched, pushed or set in
    // motion). Sleep zeroes its velocities and sends it to sleep now; WakeUp wakes it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // Fields: "mass", "drag", "angularDrag", "useGravity", "isKinematic", "interpolation",
    // "constraints".
    void Visit(engine::FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::World;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    std::unique_ptr<detail::BodyState> state_;
};

} // namespace physics
