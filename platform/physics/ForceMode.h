#pragma once

namespace physics {

// How Rigidbody::AddForce / AddTorque and their variants read their argument. Everything added
// between two physics steps is summed and applied by the next step, so over one step of dt seconds:
//   Force           newtons (N·m for torque), scaled by the step and the mass: dv = F / m · dt
//   Acceleration    m/s² (rad/s²), scaled by the step only:                     dv = a · dt
//   Impulse         N·s (N·m·s), instant, scaled by the mass:                   dv = J / m
//   VelocityChange  m/s (rad/s), instant, mass ignored:                         dv = v
// For torques "the mass" is the inertia tensor (dω = I⁻¹ · τ · dt and so on).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

} // namespace physics
