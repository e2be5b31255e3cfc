#pragma once

namespace physics {

// What a Rigidbody writes to its Transform between physics steps. The body's own pose
// (Rigidbody::position / rotation) is always the exact simulated one; only the rendered Transform
// differs.
//   None         the Transform jumps to the new pose after each step.
//   Interpolate  the Transform shows the pose between the last two steps at the frame's time (one
//                step behind, smooth when frames and steps do not line up).
//   Extrapolate  the Transform shows the last pose moved on by the body's velocities (no lag, but
//                overshoots when the body is stopped by a contact).
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

} // namespace physics
