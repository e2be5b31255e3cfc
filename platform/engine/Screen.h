#pragma once

#include "platform/math/Rect.h"

namespace engine {

// The screen's size in pixels and its safe area (the part not covered by notches and rounded
// corners), as the window layer reports them; headless runs keep the 9:16 default of 1080 × 1920
// unless a test sets another. The safe area follows the size until it is set on its own.
class Screen {
public:
    static int width();
    static int height();
    static math::Rect safeArea();

    // Sizes below 1 pixel are raised to 1.
    static void SetSize(int width, int height);
    static void SetSafeArea(const math::Rect& area);

    // Back to the default size, safe area = whole screen. Runtime::Reset calls it.
    static void Reset();
};

} // namespace engine
