#include "game/car/wheels/WheelGeometry.h"

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace Game::Car::Wheels {

int RaycastFanSize(int raycastCount) {
    if (raycastCount <= 0) return 0;
    return (raycastCount + 2) / 3;
}

math::Vector3 RaycastFanDirection(const math::Vector3& wheelForward, const math::Vector3& wheelRight,
                                  int index, int fanSize) {
    const float angle = static_cast<float>(index) * 360.0f / static_cast<float>(fanSize);
    return math::Quaternion::AngleAxis(angle, wheelRight) * wheelForward;
}

float GroundPenetration(const math::Vector3& groundPoint, const math::Vector3& wheelPosition,
                        const math::Vector3& wheelForward, const math::Vector3& wheelUp, float radius) {
    const math::Vector3 along = math::Vector3::Project(groundPoint - wheelPosition, wheelForward);
    // The mean of points inside the wheel's circle lies inside it too, but rounding can put it a
    // hair outside; the clamp keeps the rim height finite there.
    const float sine = math::Mathf::Clamp01(along.magnitude() / radius);
    const float rimDrop = radius * math::Mathf::Cos(math::Mathf::Asin(sine));
    const math::Vector3 bottom = wheelPosition + along - wheelUp * rimDrop;
    return (groundPoint - bottom).magnitude();
}

} // namespace Game::Car::Wheels
