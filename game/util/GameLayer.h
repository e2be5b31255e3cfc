#pragma once

namespace Game::Utility {

// The physics layer numbers of the game's objects.
struct GameLayer {
    static constexpr int Default = 0;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int Car = 6;
    static constexpr int Road = 7;
    static constexpr int WaterSurfaceFx = 8;
    static constexpr int Trampoline = 9;
};

} // namespace Game::Utility
