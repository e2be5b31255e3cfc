#pragma once

#include <cstdint>
#include <string_view>

namespace Game {

// Which upgrade a button buys, and which table prices it.
enum class UpgradeType : std::int32_t { Power = 0, Boost = 1, Gold = 2 };

constexpr std::string_view NameOf(UpgradeType type) {
    switch (type) {
    case UpgradeType::Boost:
        return "Boost";
    case UpgradeType::Gold:
        return "Gold";
    case UpgradeType::Power:
        break;
    }
    return "Power";
}

} // namespace Game
