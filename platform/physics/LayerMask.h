#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace physics {

// A set of the 32 GameObject layers, one bit per layer (layer n is the bit 1 << n). Converts to and
// from int so masks can be written as plain numbers (the road layer 7 is mask 128).
//
// Layer names are optional labels for tools and logs: 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water" and 5 "UI" are named from the start; the game names the rest with
// SetLayerName. Names are reset with engine::Runtime::Reset().
struct LayerMask {
    int value = 0;

    // Every layer.
    static constexpr int AllLayers = ~0;
    // Every layer except "Ignore Raycast" (2): the default mask of raycasts.
    static constexpr int DefaultRaycastLayers = ~(1 << 2);
    static constexpr int IgnoreRaycastLayer = 1 << 2;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && ((value >> layer) & 1) != 0;
    }

    // The layer with that name, or -1.
    static int NameToLayer(std::string_view name);
    // The layer's name; empty for an unnamed layer or a number outside 0–31.
    static std::string_view LayerToName(int layer);
    // Names a layer (an empty name clears it). Throws std::out_of_range outside 0–31.
    static void SetLayerName(int layer, std::string_view name);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
};

} // namespace physics
