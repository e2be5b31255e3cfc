#pragma once

#include "platform/engine/FieldVisitor.h"

#include <cstdint>

namespace vcam {

// How the brain moves from one live virtual camera to the next: the shape of the move and how long
// it takes (seconds of scaled time).
struct BlendDefinition {
    enum class Style : std::uint8_t { Cut = 0, EaseInOut = 1, EaseIn = 2, EaseOut = 3, Linear = 4 };

    Style style = Style::EaseInOut;
    float time = 2.0f;

    // The blend weight (0 = all outgoing camera, 1 = all incoming) at `t`, the elapsed share of
    // the blend in [0, 1]. A cut is 1 at once.
    static float Weight(Style style, float t);

    // No blend happens for a cut or a non-positive time.
    bool IsCut() const { return style == Style::Cut || !(time > 0.0f); }

    void Visit(engine::FieldVisitor& v) {
        v.Field("style", style);
        v.Field("time", time);
    }
};

} // namespace vcam
