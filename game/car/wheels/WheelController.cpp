#include "game/car/wheels/WheelController.h"

#include "game/car/wheels/GroundHitAverage.h"
#include "game/car/wheels/WheelGeometry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastCommand.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

#include <span>
#include <string>

namespace Game::Car::Wheels {

using math::Quaternion;
using math::Vector3;

namespace {
// Rays per worker job: a wheel's whole fan is a few jobs at most, so the workers are not flooded
// with single-ray tasks.
constexpr int kMinRaysPerJob = 8;
} // namespace

WheelController::WheelController() = default;
// A clone (Instantiate) takes the tuning and the body reference (remapped to the cloned body) and
// starts as a new wheel: its own transform and arrays come when it wakes. It takes no suspension
// force hook: a hook is set up by code that knows one car and may have captured it, so the clone
// pushes its own body until someone hooks it.
WheelController::WheelController(const WheelController& other)
    : Behaviour(other), parentRigidbody(other.parentRigidbody), wheel(other.wheel),
      suspension(other.suspension) {
    suspension.ResetToFullLength();
}
WheelController::~WheelController() = default;

void WheelController::Awake() {
    cacheTransform = transform();
    // Allocated once for the wheel's life; entries past the cast third stay empty (no ray, no hit).
    const std::size_t count = static_cast<std::size_t>(math::Mathf::Max(wheel.RaycastCount(), 0));
    raycastCommandNativeArray.assign(count, physics::RaycastCommand{});
    raycastHitNativeArray.assign(count, physics::RaycastHit{});
    suspension.ResetToFullLength();
    isGrounded = false;
    groundPoint = groundNormal = Vector3::zero;
    BindToBody();
}

void WheelController::SetParentRigidbody(physics::Rigidbody* body) {
    parentRigidbody = body;
    reportedMissingBody = false;
    if (cacheTransform) BindToBody();
}

void WheelController::BindToBody() {
    physics::Rigidbody* body = parentRigidbody.get();
    if (!body) return;
    // Measured on the Transforms: the body may not have entered the world yet when its wheels wake.
    const engine::Transform* bodyTransform = body->transform();
    const Quaternion bodyRotation = bodyTransform->rotation();
    upRotationOffset = Quaternion::FromToRotation(bodyRotation * Vector3::up, cacheTransform->up());
    offsetToParentRigidbody =
        Quaternion::Inverse(bodyRotation) * (cacheTransform->position() - bodyTransform->position());
}

void WheelController::Update() { deltaTime = engine::Time::deltaTime(); }

void WheelController::FixedUpdate() {
    physics::Rigidbody* body = parentRigidbody.get();
    if (!body) {
        if (!reportedMissingBody) {
            engine::Debug::LogError("WheelController on \"" + gameObject()->name() +
                                    "\" has no parentRigidbody; the wheel does nothing.");
            reportedMissingBody = true;
        }
        return;
    }

    fixedDeltaTime = engine::Time::fixedDeltaTime();
    const Quaternion bodyRotation = body->rotation();
    const Quaternion wheelRotation = upRotationOffset * bodyRotation;
    wheelForward = wheelRotation * Vector3::forward;
    wheelUp = wheelRotation * Vector3::up;
    // The axle stays the body's right: the up correction tilts the wheel, not its axle.
    wheelRight = bodyRotation * Vector3::right;

    const Vector3 bodyPosition = body->position();
    const Vector3 mountOffset = bodyRotation * offsetToParentRigidbody;
    rootPosition = bodyPosition + mountOffset;
    wheelPosition = rootPosition - wheelUp * suspension.SpringLength();

    GroundDetectUpdate();
    SuspensionUpdate();

    // A wheel hanging fully extended in the air pulls its mount down with a force of its mass in
    // newtons (mass × 1, not × g: the tuning was made for this force).
    if (!isGrounded && suspension.SpringLength() >= suspension.SpringMaxLength()) {
        body->AddForceAtPosition(Vector3::down * wheel.Mass(), rootPosition);
    }

    // Report where the mount will be after the coming step, for readers between steps.
    rootPosition = bodyPosition + body->velocity() * fixedDeltaTime + mountOffset;
    wheelPosition = rootPosition - wheelUp * suspension.SpringLength();
}

void WheelController::GroundDetectUpdate() {
    const float radius = wheel.Radius();
    const int fanSize = RaycastFanSize(static_cast<int>(raycastCommandNativeArray.size()));
    for (int i = 0; i < fanSize; ++i) {
        const Vector3 direction = RaycastFanDirection(wheelForward, wheelRight, i, fanSize);
        raycastCommandNativeArray[static_cast<std::size_t>(i)] = physics::RaycastCommand(
            wheelPosition - direction * radius, direction, 2.0f * radius, wheel.RaycastLayerMask());
    }

    physics::Physics::RaycastBatch(std::span<const physics::RaycastCommand>(raycastCommandNativeArray),
                                   std::span<physics::RaycastHit>(raycastHitNativeArray), kMinRaysPerJob);

    GroundHitAverage average(wheelUp, radius);
    for (const physics::RaycastHit& hit : raycastHitNativeArray)
        average.Add(hit.point, hit.normal, hit.distance);
    isGrounded = average.HasGround();
    groundPoint = average.Point();
    groundNormal = average.Normal();
}

void WheelController::SuspensionUpdate() {
    suspensionForcePercent = 1.0f;
    const float penetration =
        isGrounded ? GroundPenetration(groundPoint, wheelPosition, wheelForward, wheelUp, wheel.Radius())
                   : 0.0f;
    const float force = suspension.Step(isGrounded, penetration, wheel.RaycastSkinLength(),
                                        suspensionForcePercent, fixedDeltaTime);
    if (!isGrounded) return;

    const Vector3 push = groundNormal * (force * suspensionForcePercent);
    if (suspensionForceApplyOverride) {
        suspensionForceApplyOverride(rootPosition, push);
    } else if (physics::Rigidbody* body = parentRigidbody.get()) {
        body->AddForceAtPosition(push, rootPosition);
    }
}

void WheelController::Visit(engine::FieldVisitor& v) {
    v.Field("parentRigidbody", parentRigidbody);
    v.Field("wheel", wheel);
    v.Field("suspension", suspension);
}

} // namespace Game::Car::Wheels
