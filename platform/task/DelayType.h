#pragma once

#include <cstdint>

namespace task {

// Which clock a Delay counts.
//   DeltaTime         - scaled frame time (engine::Time::deltaTime): stretched by the time scale and
//                       frozen at scale 0;
//   UnscaledDeltaTime - frame time before scaling (still clamped to the maximum frame time);
//   Realtime          - the wall-clock seconds fed to the loop, unclamped.
enum class DelayType : std::uint8_t { DeltaTime, UnscaledDeltaTime, Realtime };

} // namespace task
