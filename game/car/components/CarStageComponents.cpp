/*
 * Small car behaviours that act at different points of a frame. In the physics step, some pin the
 * body to a spot or lane and another removes motion into the ground; these do nothing without a
 * rigidbody. Wheel views are spun in the update and set on their springs in the late update. The
 * camera target is split in two: one component creates and destroys it, the other finds that
 * component by ID and moves the target over the ground.
 */
#include "game/car/components/CarStageComponents.h"

#include "game/car/wheels/WheelController.h"
#include "game/core/UniqueIdGenerator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

namespace Game::Car {

using math::Quaternion;
using math::Vector3;

namespace {
// The angular velocity without its part about world up (no yaw).
Vector3 WithoutYaw(const Vector3& omega) { return omega - Vector3::up * Vector3::Dot(omega, Vector3::up); }
} // namespace

int CarFixAtPoint::UniqueId() { return UniqueIdGenerator::Of<CarFixAtPoint>(); }

void CarFixAtPoint::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    const physics::Rigidbody* body = specificOwner->Rigidbody();
    // The body's own position is preferred because the physics steps move the body back to this
    // point.
    originPosition = body ? body->position() : OwnerTransform()->position();
}

void CarFixAtPoint::OnEntityFixedUpdate(float, float) {
    physics::Rigidbody* body = specificOwner->Rigidbody();
    if (!body) return;
    // The current y is passed through, so the suspension can still raise or lower the car.
    body->MovePosition({originPosition.x, body->position().y, originPosition.z});
    // Only the part about world up is taken out: a spin of (1, 2, 0) becomes (1, 0, 0), so the car
    // can still pitch and roll.
    body->SetAngularVelocity(WithoutYaw(body->angularVelocity()));
}

int CarFixInRoad::UniqueId() { return UniqueIdGenerator::Of<CarFixInRoad>(); }

void CarFixInRoad::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    const physics::Rigidbody* body = specificOwner->Rigidbody();
    fixedPositionX = body ? body->position().x : OwnerTransform()->position().x;
}

void CarFixInRoad::OnEntityFixedUpdate(float, float) {
    physics::Rigidbody* body = specificOwner->Rigidbody();
    if (!body) return;
    Vector3 v = body->velocity();
    // Both corrections are needed: without this one the sideways speed would carry the car off
    // again in the next step, and without the position reset below an offset already there would
    // remain.
    v.x = 0.0f;
    body->SetVelocity(v);
    const Vector3 p = body->position();
    body->SetPosition({fixedPositionX, p.y, p.z});
    body->SetAngularVelocity(WithoutYaw(body->angularVelocity()));
    const Quaternion rotation = body->rotation();
    // Dropping the x part turns the heading back along the lane: (0.6, 0, 0.8) becomes (0, 0,
    // 0.8). The y part survives, which is what preserves pitch.
    const Vector3 forward = Vector3::ProjectOnPlane(rotation * Vector3::forward, Vector3::right);
    // A car facing straight along x projects to almost nothing, which gives no direction to look
    // in, so its rotation is left as it is. The body's own up is used rather than world up so that
    // the correction does not level its roll.
    if (forward.magnitude() > 1e-6f)
        body->SetRotation(Quaternion::LookRotation(forward, rotation * Vector3::up));
}

int CarWheelBottomOutHandle::UniqueId() { return UniqueIdGenerator::Of<CarWheelBottomOutHandle>(); }

Vector3 CarWheelBottomOutHandle::BlendNormals(std::span<const Vector3> normals) {
    if (normals.empty()) return Vector3::zero;
    Vector3 blend = normals.front();
    for (std::size_t i = 1; i < normals.size(); ++i)
        blend = (blend + normals[i]) * 0.5f;
    return blend.normalized();
}

void CarWheelBottomOutHandle::OnEntityFixedUpdate(float, float) {
    physics::Rigidbody* body = specificOwner->Rigidbody();
    if (!body) return;
    bottomOutNormals.clear(); // keeps its capacity (reserved on the first step)
    bottomOutNormals.reserve(4);
    for (const Wheels::WheelController* wheel : specificOwner->AllWheelControllers())
        if (wheel && wheel->IsBottomOut()) bottomOutNormals.push_back(wheel->GroundNormal());
    // With no wheel bottomed out there is no normal to work with, and the velocity stays
    // untouched.
    if (bottomOutNormals.empty()) return;
    const Vector3 n = BlendNormals(bottomOutNormals);
    const Vector3 v = body->velocity();
    // A negative dot product means motion into the ground. On flat ground (0, -3, 10) becomes (0,
    // 0, 10), while (0, 3, 10) is kept so that the car can rebound.
    if (Vector3::Dot(v, n) < 0.0f) body->SetVelocity(Vector3::ProjectOnPlane(v, n));
}

int WheelSuspensionViewSync::UniqueId() { return UniqueIdGenerator::Of<WheelSuspensionViewSync>(); }

void WheelSuspensionViewSync::OnEntityLateUpdate(float, float) {
    const auto& wheels = specificOwner->AllWheelControllers();
    const auto& views = specificOwner->AllWheelViewTransforms();
    // Controllers and views are paired by index, so the loop ends with the shorter list, and a gap
    // in either skips just that wheel.
    for (std::size_t i = 0; i < wheels.size() && i < views.size(); ++i) {
        const Wheels::WheelController* wheel = wheels[i];
        engine::Transform* view = views[i];
        if (!wheel || !view) continue;
        // The spring end lies along the controller's own down axis, so it follows the tilt of the
        // car: a length of 0.3 is the local point (0, -0.3, 0), converted to world space.
        view->SetPosition(
            wheel->transform()->TransformPoint({0.0f, -wheel->Suspension().SpringLength(), 0.0f}));
        if (engine::Transform* part = specificOwner->NonRotatePart(static_cast<int>(i)))
            part->SetEulerAngles(Vector3::zero);
    }
}

int CarWheelRotate::UniqueId() { return UniqueIdGenerator::Of<CarWheelRotate>(); }

void CarWheelRotate::OnEntityUpdate(float elapseSeconds, float) {
    const physics::Rigidbody* body = specificOwner->Rigidbody();
    if (!body) return;
    // At 50 m/s the blend is halfway, 1000 deg/s, so a 0.02 s frame turns the wheels by 20
    // degrees.
    const float degrees =
        math::Mathf::Lerp(0.0f, kMaxRotV, body->velocity().magnitude() / kMaxVelocity) * elapseSeconds;
    // The step is multiplied on the right, which makes it a turn about the wheel's own x axis on
    // top of the rotation it already has.
    for (engine::Transform* view : specificOwner->AllWheelViewTransforms())
        if (view)
            view->SetLocalRotation(view->localRotation() * Quaternion::AngleAxis(degrees, Vector3::right));
}

int CarFocusTargetCreator::UniqueId() { return UniqueIdGenerator::Of<CarFocusTargetCreator>(); }

engine::Transform* CarFocusTargetCreator::Target() const { return target.get(); }

void CarFocusTargetCreator::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    // This component owns the object it creates here and destroys it again on detach.
    target = engine::GameObject::Create(specificOwner->Name() + " camera target")->transform();
}

void CarFocusTargetCreator::OnComponentDetach() {
    SpecificEntityComponentBase::OnComponentDetach();
    if (engine::Transform* t = target.get()) engine::Object::Destroy(t->gameObject());
    target = nullptr;
}

int CarFocusTargetUpdater::UniqueId() { return UniqueIdGenerator::Of<CarFocusTargetUpdater>(); }

engine::Transform* CarFocusTargetUpdater::Target() const {
    // The creator is looked up on each call and not stored, so the two components can be attached
    // in either order.
    const auto* creator = GetEntityComponent<CarFocusTargetCreator>(CarFocusTargetCreator::UniqueId());
    return creator ? creator->Target() : nullptr;
}

void CarFocusTargetUpdater::OnEntityUpdate(float, float) {
    engine::Transform* t = Target();
    if (!t) return;
    const Vector3 carPosition = OwnerTransform()->position();
    physics::RaycastHit hit;
    // Starting above the car finds ground that lies slightly higher than the car's origin. For a
    // car at y = 2 the ray runs from 12 down to -988.
    if (physics::Physics::Raycast(carPosition + Vector3::up * 10.0f, Vector3::down, hit, 1000.0f, RayMask()))
        t->SetPosition(hit.point);
    else
        t->SetPosition(carPosition);
}

} // namespace Game::Car
