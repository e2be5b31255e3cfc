#pragma once

#include <cstdint>
#include <string_view>

namespace Game::GameVariant {

// What the game's code branches on under a variant.
enum class GameVariantLogic : std::int32_t { Default = 0, A = 1, B = 2 };

// "Default", "A" or "B" (the analytics send it so).
constexpr std::string_view NameOf(GameVariantLogic logic) {
    switch (logic) {
    case GameVariantLogic::A:
        return "A";
    case GameVariantLogic::B:
        return "B";
    case GameVariantLogic::Default:
        break;
    }
    return "Default";
}

} // namespace Game::GameVariant
