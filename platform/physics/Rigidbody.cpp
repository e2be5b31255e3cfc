/*
 * Game code sets up and drives a simulated body here: plain settings live in the component, while
 * velocities, queued forces and mass data live in a BodyState that World also uses. Changes to
 * mass, inertia, kinematic state or constraints mark that state dirty for World to rebuild,
 * whereas damping values are just stored. Pose getters let World catch up with Transform changes
 * first, and use the Transform itself while the body is unregistered. Forces and moves are queued
 * for the next step.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/detail/World.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace physics {

using detail::FromBt;
using detail::ToBt;
using detail::World;
using math::Quaternion;
using math::Vector3;

namespace {

bool IsZero(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// The world when this body is in it, brought up to date first (so getters see Transform moves
// and collider changes made since the last step).
World* Synced(const Rigidbody& rb) {
    World* w = World::Instance();
    // Null tells the caller to fall back on the Transform or on the values last stored in the
    // state.
    if (!w || !World::StateOf(rb).registered) return nullptr;
    w->SyncIfNeeded();
    return w;
}

} // namespace

Rigidbody::Rigidbody() : state_(std::make_unique<detail::BodyState>(*this)) {}

// state_ is the last member declared, so the copied settings are in place before BodyState is
// built from this object.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Behaviour(other), mass_(other.mass_), drag_(other.drag_), angularDrag_(other.angularDrag_),
      maxAngularVelocity_(other.maxAngularVelocity_), useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_), interpolation_(other.interpolation_),
      constraints_(other.constraints_), state_(std::make_unique<detail::BodyState>(*this)) {
    const detail::BodyState& o = *other.state_;
    detail::BodyState& s = *state_;
    s.userCom = o.userCom;
    s.userInertia = o.userInertia;
    s.userInertiaRotation = o.userInertiaRotation;
    // Automatic values are left out, since World::RebuildBody derives them from the clone's own
    // colliders.
    if (o.userCom) s.com = o.com;
    if (o.userInertia) s.inertia = o.inertia;
    if (o.userInertiaRotation) s.inertiaRotation = o.inertiaRotation;
}

Rigidbody::~Rigidbody() {
    if (state_->registered) {
        if (World* w = World::Instance()) w->RemoveBody(*this);
    }
}

void Rigidbody::OnEnable() { World::Ensure().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (World* w = World::Instance()) w->RemoveBody(*this);
}

namespace {
// RebuildBody clears compoundDirty after redoing mass, inertia, frozen axes and flags from the
// current settings. An unregistered body just keeps the flag.
void MarkBodyChanged(Rigidbody& rb, detail::BodyState& s) {
    s.compoundDirty = true;
    if (s.registered) World::Instance()->RefreshBodyType(rb);
}
} // namespace

void Rigidbody::SetMass(float kilograms) {
    // Written as a negated test so that NaN is refused too; the old mass stays when this throws.
    if (!(kilograms > 0.0f) || !std::isfinite(kilograms))
        throw std::invalid_argument("Rigidbody mass must be a positive number of kilograms, got " +
                                    std::to_string(kilograms));
    mass_ = kilograms;
    MarkBodyChanged(*this, *state_);
}

// Zero, negative and NaN input fail the comparison and store 0, so -2 becomes 0 and the step's
// divisor 1 + drag × dt never drops below 1.
void Rigidbody::SetDrag(float perSecond) { drag_ = perSecond > 0.0f ? perSecond : 0.0f; }
void Rigidbody::SetAngularDrag(float perSecond) { angularDrag_ = perSecond > 0.0f ? perSecond : 0.0f; }
void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    maxAngularVelocity_ = radiansPerSecond > 0.0f ? radiansPerSecond : 0.0f;
}
void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    // A sleeping body is not simulated, so without this it would hang in place after gravity is
    // turned on.
    if (use && state_->registered) state_->body->activate();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    MarkBodyChanged(*this, *state_);
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation mode) {
    if (interpolation_ == mode) return;
    interpolation_ = mode;
    // Start the new mode from the pose the body has now.
    detail::BodyState& s = *state_;
    // With both poses equal, blending between them cannot start from an outdated previous pose.
    s.previousPosition = s.currentPosition;
    s.previousRotation = s.currentRotation;
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    if (constraints_ == constraints) return;
    constraints_ = constraints;
    MarkBodyChanged(*this, *state_);
}

Vector3 Rigidbody::velocity() const { return FromBt(state_->body->getLinearVelocity()); }

void Rigidbody::SetVelocity(const Vector3& v) {
    state_->body->setLinearVelocity(ToBt(v));
    // Setting zero does not wake the body, so code that repeats it every frame still lets the body
    // rest.
    if (!IsZero(v) && state_->registered) state_->body->activate();
}

Vector3 Rigidbody::angularVelocity() const { return FromBt(state_->body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const Vector3& omega) {
    state_->body->setAngularVelocity(ToBt(omega));
    if (!IsZero(omega) && state_->registered) state_->body->activate();
}

Vector3 Rigidbody::position() const {
    if (const World* w = Synced(*this)) return w->BodyPosition(*this);
    return transform()->position();
}

Quaternion Rigidbody::rotation() const {
    if (const World* w = Synced(*this)) return w->BodyRotation(*this);
    return transform()->rotation();
}

void Rigidbody::SetPosition(const Vector3& p) {
    if (World* w = Synced(*this)) {
        // TeleportBody takes a whole pose, so the current rotation is passed back unchanged.
        w->TeleportBody(*this, p, w->BodyRotation(*this));
    } else {
        transform()->SetPosition(p);
    }
}

void Rigidbody::SetRotation(const Quaternion& q) {
    if (World* w = Synced(*this)) {
        w->TeleportBody(*this, w->BodyPosition(*this), q);
    } else {
        transform()->SetRotation(q);
    }
}

// Without registration no step would pick up the target, so the Transform moves at once. Position
// and rotation have separate flags, so a pending target for one survives a call for the other.
void Rigidbody::MovePosition(const Vector3& p) {
    if (!state_->registered) {
        transform()->SetPosition(p);
        return;
    }
    state_->hasMovePosition = true;
    state_->movePosition = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!state_->registered) {
        transform()->SetRotation(q);
        return;
    }
    state_->hasMoveRotation = true;
    state_->moveRotation = q;
}

Vector3 Rigidbody::centerOfMass() const {
    // Called for its effect alone: collider changes since the last step may have moved the
    // automatic centre.
    Synced(*this);
    return state_->com;
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    // This flag makes RebuildBody keep com instead of overwriting it with the volume-weighted
    // centre.
    state_->userCom = true;
    state_->com = local;
    MarkBodyChanged(*this, *state_);
}

void Rigidbody::ResetCenterOfMass() {
    state_->userCom = false;
    MarkBodyChanged(*this, *state_);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // RebuildBody places the Bullet body at the object pose times comFrame, so its origin is the
    // centre of mass, not the Transform's origin.
    if (Synced(*this)) return FromBt(state_->body->getWorldTransform().getOrigin());
    return transform()->TransformPoint(state_->com);
}

Vector3 Rigidbody::inertiaTensor() const {
    Synced(*this);
    return state_->inertia;
}

Quaternion Rigidbody::inertiaTensorRotation() const {
    Synced(*this);
    return state_->inertiaRotation;
}

void Rigidbody::SetInertiaTensor(const Vector3& principalMoments) {
    // A single bad moment is enough to refuse the tensor: (1, 0, 1) throws, and so does a NaN
    // component.
    if (!(principalMoments.x > 0.0f && principalMoments.y > 0.0f && principalMoments.z > 0.0f))
        throw std::invalid_argument("Rigidbody inertia tensor moments must be positive");
    state_->userInertia = true;
    state_->inertia = principalMoments;
    MarkBodyChanged(*this, *state_);
}

void Rigidbody::SetInertiaTensorRotation(const Quaternion& rotation) {
    state_->userInertiaRotation = true;
    state_->inertiaRotation = rotation.normalized();
    MarkBodyChanged(*this, *state_);
}

void Rigidbody::ResetInertiaTensor() {
    state_->userInertia = false;
    state_->userInertiaRotation = false;
    MarkBodyChanged(*this, *state_);
}

namespace {
// Sums amounts in one slot per mode, because modes differ in units; the enum value is the index
// and must stay within 0 to 3. Adding (1, 0, 0) and then (0, 2, 0) in one mode leaves (1, 2, 0).
void Accumulate(detail::BodyState& s, std::array<btVector3, 4>& slots, const Vector3& amount,
                ForceMode mode) {
    slots[static_cast<std::size_t>(mode)] += ToBt(amount);
    s.hasForces = true;
    if (s.registered) s.body->activate();
}
} // namespace

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // Forces sent to a kinematic body are dropped, not kept for when it becomes dynamic again.
    if (!isKinematic_ && !IsZero(force)) Accumulate(*state_, state_->linear, force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!isKinematic_ && !IsZero(torque)) Accumulate(*state_, state_->angular, torque, mode);
}

// The vector is turned to world space with the rotation at the time of the call, so turning the
// body before the step does not redirect it.
void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    if (isKinematic_ || IsZero(force)) return;
    AddForce(force, mode);
    // With the centre of mass at the origin, force (0, 10, 0) at (1, 0, 0) adds torque (0, 0, 10).
    // A force through the centre gives zero torque, which AddTorque ignores.
    AddTorque(Vector3::Cross(worldPoint - worldCenterOfMass(), force), mode);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    const Vector3 r = worldPoint - worldCenterOfMass();
    // For ω = (0, 0, 2) and r = (1, 0, 0) the spin adds (0, 2, 0); at the centre of mass it adds
    // nothing.
    return velocity() + Vector3::Cross(angularVelocity(), r);
}

Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& localPoint) const {
    // The local point is rotated and moved but not scaled, in line with centerOfMass.
    return GetPointVelocity(position() + rotation() * localPoint);
}

void Rigidbody::Sleep() {
    btRigidBody& b = *state_->body;
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    // Kinematic bodies are skipped because RebuildBody holds them at DISABLE_DEACTIVATION. Forces
    // already queued are not cleared.
    if (!isKinematic_) b.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    // The true forces activation, which Bullet otherwise skips for static and kinematic objects.
    if (state_->registered) state_->body->activate(true);
}

// A body that Bullet has only marked as wanting deactivation still counts as awake.
bool Rigidbody::IsSleeping() const { return state_->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::Visit(engine::FieldVisitor& visitor) {
    using engine::FieldRange;
    try {
        // The bounds SetMass, SetDrag and SetAngularDrag keep: the step divides by 1 + drag × dt.
        visitor.Field("mass", mass_, FieldRange::Above(0.0));
        visitor.Field("drag", drag_, FieldRange::AtLeast(0.0));
        visitor.Field("angularDrag", angularDrag_, FieldRange::AtLeast(0.0));
        visitor.Field("useGravity", useGravity_);
        visitor.Field("isKinematic", isKinematic_);
        visitor.Field("interpolation", interpolation_);
        visitor.Field("constraints", constraints_);
    } catch (...) {
        // Fields read before the refused one are kept; the body must see them.
        MarkBodyChanged(*this, *state_);
        throw;
    }
    // The visitor writes the fields directly, past the setters, so one call here stands in for
    // theirs.
    MarkBodyChanged(*this, *state_);
}

} // namespace physics
