#pragma once

namespace Game::Quality {

// A render target size in pixels (width, height).
struct RenderSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const RenderSize&, const RenderSize&) = default;
};

} // namespace Game::Quality
