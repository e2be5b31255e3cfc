#pragma once

#include "platform/math/Vector3.h"

namespace Game::Car::Wheels {

// The geometry of a raycast wheel, kept apart from the physics so it can be checked on its own.

// Rays cast per step for ray arrays of `raycastCount` entries: a third, rounded up (9 for 25).
int RaycastFanSize(int raycastCount);

// Direction of ray `index` of a fan of `fanSize`: the wheel's forward turned about its right by
// index x 360 / fanSize degrees. Each ray starts on the rim at centre - direction x radius and runs
// one diameter, so the fan covers the wheel's circle evenly about its centre.
math::Vector3 RaycastFanDirection(const math::Vector3& wheelForward, const math::Vector3& wheelRight,
                                  int index, int fanSize);

// How far (m) the ground point lies inside the wheel's rim: the distance from `groundPoint` to the
// rim point straight below it, measured along the wheel's forward from `wheelPosition`.
float GroundPenetration(const math::Vector3& groundPoint, const math::Vector3& wheelPosition,
                        const math::Vector3& wheelForward, const math::Vector3& wheelUp, float radius);

} // namespace Game::Car::Wheels
