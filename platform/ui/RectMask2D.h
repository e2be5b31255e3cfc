#pragma once

#include "platform/engine/Behaviour.h"

namespace ui {

// Clips the graphics below it to its own rectangle, as a scroll view's window does: their
// geometry is cut at the edges (so batches are not broken by it), graphics wholly outside are not
// drawn, and pointers outside the rectangle do not hit them. Nested masks intersect. The
// rectangle is taken axis-aligned in the canvas's space.
class RectMask2D final : public engine::Behaviour {
public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D&) = default;
};

} // namespace ui
