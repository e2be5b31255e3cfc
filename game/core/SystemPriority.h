#pragma once

namespace Game {

// Update order of systems: a lower value is updated earlier; equal values keep registration order.
// The values come from one counter in declaration order.
class SystemPriority {
public:
    static constexpr int MotorcycleRespawnSystem = 0;
    static constexpr int Common = 1;
};

} // namespace Game
