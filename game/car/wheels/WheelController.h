#pragma once

#include "game/car/wheels/Suspension.h"
#include "game/car/wheels/SuspensionForceApplyFunction.h"
#include "game/car/wheels/Wheel.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <utility>
#include <vector>

namespace engine {
class Transform;
}
namespace physics {
class Rigidbody;
struct RaycastCommand;
struct RaycastHit;
} // namespace physics

namespace Game::Car::Wheels {

// A raycast wheel on its own scene object under the car body, standing in for a wheel collider.
// Every physics step (before the world steps) it casts a fan of rays across the wheel's circle to
// find the ground, steps its spring and damper, and pushes the body away from the ground along the
// ground normal at the suspension mount. It neither drives, brakes nor steers. Runs by itself for
// as long as its object is active; the car reads its ground state and spring length.
class WheelController final : public engine::Behaviour {
public:
    WheelController();
    WheelController(const WheelController& other);
    ~WheelController() override;

    engine::Transform* CacheTransform() const { return cacheTransform; }
    const Wheels::Wheel& Wheel() const { return wheel; }
    const Wheels::Suspension& Suspension() const { return suspension; }
    float SuspensionForcePercent() const { return suspensionForcePercent; }
    // Wheel centre. Between steps it is where the centre will be once the body has moved through
    // the next step.
    const math::Vector3& WheelPosition() const { return wheelPosition; }
    bool IsGrounded() const { return isGrounded; }
    // The last grounded step wanted a negative spring length.
    bool IsBottomOut() const { return suspension.SpringBottomOut(); }
    // World position of the suspension mount (predicted between steps, like WheelPosition).
    const math::Vector3& RootPosition() const { return rootPosition; }
    // Weighted ground contact and unit normal of the last step; zero vectors when not grounded.
    const math::Vector3& GroundPoint() const { return groundPoint; }
    const math::Vector3& GroundNormal() const { return groundNormal; }

    int WheelRayTargetLayerMask() const { return wheel.RaycastLayerMask(); }
    void SetWheelRayTargetLayerMask(int mask) { wheel.SetRaycastLayerMask(mask); }

    // When set, the suspension force goes to the hook instead of the body. Not carried to clones.
    const SuspensionForceApplyFunction& SuspensionForceApplyOverride() const {
        return suspensionForceApplyOverride;
    }
    void SetSuspensionForceApplyOverride(SuspensionForceApplyFunction hook) {
        suspensionForceApplyOverride = std::move(hook);
    }

    physics::Rigidbody* ParentRigidbody() const { return parentRigidbody.get(); }
    // Editor-set with the template. Code that assembles a car sets it while the wheel's object is
    // still inactive; set on an awake wheel it measures the mount against the new body at once.
    void SetParentRigidbody(physics::Rigidbody* body);
    // The shared tuning; null means a fresh asset's. Resets the spring to full length.
    void SetSuspensionSetting(Wheels::Suspension::SettingPtr setting) {
        suspension.SetSuspensionSetting(std::move(setting));
    }

    // Finds the ground from the current wheel pose: casts the ray fan as one batch (small enough to
    // run on the calling thread, see Physics::MinCommandsForWorkers) and averages the hits into
    // GroundPoint, GroundNormal and IsGrounded.
    void GroundDetectUpdate();

    // Fields: "parentRigidbody", "wheel", "suspension".
    void Visit(engine::FieldVisitor& visitor) override;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    // Measures the mount against the body: the up correction and the mount's offset in body space.
    void BindToBody();
    void SuspensionUpdate();

    float deltaTime = 0.0f;
    float fixedDeltaTime = 0.0f;
    engine::Transform* cacheTransform = nullptr;
    engine::Ref<physics::Rigidbody> parentRigidbody;
    Wheels::Wheel wheel;
    Wheels::Suspension suspension;
    float suspensionForcePercent = 1.0f;
    math::Vector3 wheelPosition;
    bool isGrounded = false;
    SuspensionForceApplyFunction suspensionForceApplyOverride;
    // Sized raycastCount when the wheel wakes and reused every step; only the first third is cast.
    std::vector<physics::RaycastCommand> raycastCommandNativeArray;
    std::vector<physics::RaycastHit> raycastHitNativeArray;
    math::Quaternion upRotationOffset;
    math::Vector3 wheelForward;
    math::Vector3 wheelUp;
    math::Vector3 wheelRight;
    math::Vector3 rootPosition;
    math::Vector3 offsetToParentRigidbody;
    math::Vector3 groundPoint;
    math::Vector3 groundNormal;
    // The missing body is reported once, not every step.
    bool reportedMissingBody = false;
};

} // namespace Game::Car::Wheels
