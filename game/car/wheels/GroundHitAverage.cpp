/*
 * Add filters hits and accumulates weighted sums; Point and Normal divide them by the total weight
 * on demand, so hits can arrive in any order.
 */
#include "game/car/wheels/GroundHitAverage.h"

#include "platform/math/Mathf.h"

namespace Game::Car::Wheels {

float GroundHitAverage::Weight(float distance, float radius) {
    // With radius 0.5, distance 0.25 weighs 0.75, while 0.95 would weigh 0.05 and is raised to
    // 0.1.
    return math::Mathf::Max(1.0f - distance / (2.0f * radius), 0.1f);
}

bool GroundHitAverage::Add(const math::Vector3& point, const math::Vector3& normal, float distance) {
    // The negated test also rejects a NaN distance.
    if (!(distance > 0.0f)) return false;
    if (math::Vector3::Dot(normal, wheelUp_) < 0.0f && distance < radius_) return false;
    const float w = Weight(distance, radius_);
    pointSum_ += point * w;
    normalSum_ += normal * w;
    weightSum_ += w;
    return true;
}

math::Vector3 GroundHitAverage::Point() const {
    return HasGround() ? pointSum_ / weightSum_ : math::Vector3::zero;
}

math::Vector3 GroundHitAverage::Normal() const {
    return HasGround() ? (normalSum_ / weightSum_).normalized() : math::Vector3::zero;
}

} // namespace Game::Car::Wheels
