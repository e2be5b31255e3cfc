#pragma once

#include "platform/engine/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RigidbodyInterpolation.h"

#include <vector>

namespace engine {
class FieldVisitor;
class Transform;
} // namespace engine
namespace physics {
class Rigidbody;
}

namespace Game::Car {

// Records where a set of rigid bodies sits (local place, rotation, scale and parent) and puts them
// all back at rest later. Index i of every list belongs to body i.
class RigidbodiesHandle {
public:
    const std::vector<engine::Ref<physics::Rigidbody>>& Rigidbodies() const { return rigidbodies; }

    // Takes `content` as the bodies and records each one's transform as it is now.
    void RecordRigidbodies(std::vector<engine::Ref<physics::Rigidbody>> content);
    // Every recorded body that still exists goes back under its recorded parent (the scene root
    // when it had none) at its recorded local place, rotation and scale, stopped and asleep, with
    // the given kinematic flag and interpolation. Bodies destroyed since are skipped.
    void ResetRigidbodies(bool enableKinematic, physics::RigidbodyInterpolation interpolation);

    // Fields: "rigidbodies", "originPositions", "originRotations", "originLocalScales", "originParents".
    void Visit(engine::FieldVisitor& visitor);

private:
    std::vector<engine::Ref<physics::Rigidbody>> rigidbodies;
    std::vector<math::Vector3> originPositions;
    std::vector<math::Quaternion> originRotations;
    std::vector<math::Vector3> originLocalScales;
    std::vector<engine::Ref<engine::Transform>> originParents;
};

} // namespace Game::Car
