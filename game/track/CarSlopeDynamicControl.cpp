#include "game/track/CarSlopeDynamicControl.h"

#include "game/core/UniqueIdGenerator.h"
#include "game/track/Slope.h"
#include "game/util/GameLayerMask.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

namespace Game::Car {

using math::Quaternion;
using math::Vector3;

namespace {
constexpr int kRoadRayMask = physics::Physics::DefaultRaycastLayers & ~Utility::GameLayerMask::Car;
}

int CarSlopeDynamicControl::UniqueId() { return UniqueIdGenerator::Of<CarSlopeDynamicControl>(); }

Vector3 CarSlopeDynamicControl::RoadDirectionOf(const Vector3& groundNormal) {
    return Quaternion::AngleAxis(90.0f, Vector3::right) * groundNormal;
}

void CarSlopeDynamicControl::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    roadDirection = Vector3::zero;
}

void CarSlopeDynamicControl::OnEntityFixedUpdate(float, float) {
    engine::Transform* car = OwnerTransform();
    if (!car) return;
    // From 1 m above the car along its own up, so a car sunk a little into the road still sees it.
    // The car's own layer is left out: a ray starting above the body would read its roof as the road.
    physics::RaycastHit hit;
    if (physics::Physics::Raycast(car->position() + car->up(), -car->up(), hit, math::Mathf::Infinity,
                                  kRoadRayMask)) {
        roadDirection = RoadDirectionOf(hit.normal);
    }
    const Level::Slope* slope = Level::Slope::Current();
    if (slope && car->position().y < slope->SlopeEndY() && roadDirection != Vector3::zero) {
        car->LookAt(car->position() + roadDirection, Vector3::up);
    }
}

} // namespace Game::Car
