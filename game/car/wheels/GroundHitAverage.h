#pragma once

#include "platform/math/Vector3.h"

namespace Game::Car::Wheels {

// Folds the ray hits of one wheel into one ground contact: a weighted mean point and normal.
// Hits close to a ray's start (deep inside the wheel) weigh most; a hit at the far end of its ray
// still weighs 0.1. Rays run across the wheel's diameter, so a surface facing away from the wheel
// that is met in the ray's near half is the back of something the wheel is inside of (or a
// ceiling) and is ignored; further along it may be a real slope on the far side.
class GroundHitAverage {
public:
    // `wheelUp` is the wheel's mounted up in world space, `radius` the wheel radius (m).
    GroundHitAverage(const math::Vector3& wheelUp, float radius) : wheelUp_(wheelUp), radius_(radius) {}

    // Weight of a valid hit `distance` (m) along a ray of length 2 x radius.
    static float Weight(float distance, float radius);

    // Offers one ray's result; a distance <= 0 means the ray found nothing. Returns whether the hit
    // counted.
    bool Add(const math::Vector3& point, const math::Vector3& normal, float distance);

    bool HasGround() const { return weightSum_ > 0.0f; }
    // The weighted mean point; zero when nothing counted.
    math::Vector3 Point() const;
    // The weighted mean normal, normalised; zero when nothing counted.
    math::Vector3 Normal() const;

private:
    math::Vector3 wheelUp_;
    float radius_;
    math::Vector3 pointSum_;
    math::Vector3 normalSum_;
    float weightSum_ = 0.0f;
};

} // namespace Game::Car::Wheels
