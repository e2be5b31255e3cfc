/*
 * Keeps one table of 32 layer names for the whole process and turns names into layer numbers and
 * masks by searching it. An empty string marks an unnamed layer. The table is not locked.
 */
#include "platform/physics/LayerMask.h"

#include "platform/physics/detail/World.h"

#include <array>
#include <stdexcept>

namespace physics {
namespace {

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Without this check an empty name would match the first unnamed layer, which is 3 in the
    // default table.
    if (name.empty()) return -1;
    const auto& names = Names();
    // If two layers share a name, the lowest number wins.
    for (int i = 0; i < 32; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    // The view points into the table, so it must not be kept across a SetLayerName for this layer
    // or a reset.
    return Names()[static_cast<std::size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer > 31) throw std::out_of_range("layer must be 0-31, got " + std::to_string(layer));
    // Names are reset with the runtime, like every other physics setting.
    detail::World::InstallHooks();
    Names()[static_cast<std::size_t>(layer)] = name;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        // "Water" and "UI" give 16 | 32 = 48. The -1 of an unknown name must not reach the shift.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

namespace detail {
void ResetLayerNames() {
    auto& names = Names();
    // Clears names given by the game before the defaults return; these must match the ones in
    // Names().
    names = {};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
}
} // namespace detail

} // namespace physics
