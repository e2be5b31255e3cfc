#pragma once

#include <functional>

namespace math {
struct Vector3;
}

namespace Game::Car::Wheels {

// Takes a wheel's suspension force instead of the car body: (applyPoint, force), both world space;
// the force in N.
using SuspensionForceApplyFunction =
    std::function<void(const math::Vector3& applyPoint, const math::Vector3& force)>;

} // namespace Game::Car::Wheels
