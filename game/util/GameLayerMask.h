#pragma once

#include "game/util/GameLayer.h"

namespace Game::Utility {

// Layer masks for physics queries, one bit per layer of GameLayer. Trampolines are found through
// their trigger, never by a masked query, so they have no mask here.
struct GameLayerMask {
    static constexpr int Default = 1 << GameLayer::Default;
    static constexpr int Water = 1 << GameLayer::Water;
    static constexpr int UI = 1 << GameLayer::UI;
    static constexpr int Car = 1 << GameLayer::Car;
    static constexpr int Road = 1 << GameLayer::Road;
    static constexpr int WaterSurfaceFx = 1 << GameLayer::WaterSurfaceFx;
};

static_assert(GameLayerMask::Default == 1 && GameLayerMask::Water == 16 && GameLayerMask::UI == 32 &&
              GameLayerMask::Car == 64 && GameLayerMask::Road == 128 && GameLayerMask::WaterSurfaceFx == 256);

} // namespace Game::Utility
