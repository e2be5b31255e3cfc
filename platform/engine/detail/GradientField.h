/*
 * Lets a visitor see a math::Gradient as two plain lists of keys. The static Field copies the
 * gradient's keys into a temporary, hands that to the visitor, then rebuilds the gradient from
 * whatever the temporary holds afterwards, so the same path runs whether or not the visitor
 * changed anything.
 */
#pragma once

#include "platform/engine/FieldVisitor.h"
#include "platform/math/Color.h"
#include "platform/math/Gradient.h"

#include <string_view>
#include <vector>

namespace engine::detail {

// A gradient as a field: {"colorKeys": [{"color": [r, g, b], "time": t}, ...], "alphaKeys":
// [{"alpha": a, "time": t}, ...]}. The gradient's keys are read out, visited and written back.
struct GradientField {
    struct ColorKey {
        // A key a visitor adds without a colour starts as transparent black, whereas
        // math::Gradient's own keys start white.
        math::Color color;
        float time = 0.0f;
        void Visit(FieldVisitor& v) {
            v.Field("color", color);
            v.Field("time", time);
        }
    };
    struct AlphaKey {
        float alpha = 1.0f;
        float time = 0.0f;
        void Visit(FieldVisitor& v) {
            v.Field("alpha", alpha);
            v.Field("time", time);
        }
    };
    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;

    void Visit(FieldVisitor& v) {
        v.Field("colorKeys", colorKeys);
        v.Field("alphaKeys", alphaKeys);
    }

    static void Field(FieldVisitor& v, std::string_view name, math::Gradient& gradient) {
        GradientField f;
        for (const auto& k : gradient.colorKeys())
            f.colorKeys.push_back({k.color, k.time});
        for (const auto& k : gradient.alphaKeys())
            f.alphaKeys.push_back({k.alpha, k.time});
        v.Field(name, f);
        std::vector<math::Gradient::ColorKey> colors;
        std::vector<math::Gradient::AlphaKey> alphas;
        for (const auto& k : f.colorKeys)
            colors.push_back({k.color, k.time});
        for (const auto& k : f.alphaKeys)
            alphas.push_back({k.alpha, k.time});
        // Going through SetKeys sorts the keys by time again, so a visitor may leave them in any
        // order.
        gradient.SetKeys(std::move(colors), std::move(alphas));
    }
};

} // namespace engine::detail
