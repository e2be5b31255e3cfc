#pragma once

namespace Game::UI {

// The depths forms open at, one framework UI group per value (named by its decimal text). The
// values are handed out in this order from 1; a form of a higher depth lies above every form of a
// lower one.
class UiDepth {
public:
    static constexpr int Lowest = 1;
    static constexpr int Control = 2;
    static constexpr int Common = 3;
    static constexpr int Coin = 4;
    static constexpr int Guide = 5;
    static constexpr int Loading = 6;
    static constexpr int Highest = 7;
    // The highest value handed out: the start-up sequence creates groups 1 … MaxDepthValue.
    static constexpr int MaxDepthValue = Highest;
};

} // namespace Game::UI
