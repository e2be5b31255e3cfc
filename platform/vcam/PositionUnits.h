#pragma once

#include <cstdint>

namespace vcam {

// How a position along a SmoothPath is measured.
//   PathUnits   the waypoint index, fractional (1.5 is halfway between waypoints 1 and 2)
//   Distance    distance along the path from its first waypoint, in world units
//   Normalized  0 at the first waypoint, 1 at the end of the path
enum class PositionUnits : std::uint8_t { PathUnits = 0, Distance = 1, Normalized = 2 };

} // namespace vcam
