#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/math/Vector2.h"

namespace ui {

// Sets its canvas's scale factor from the screen size, so that a layout authored on the reference
// resolution keeps its proportions on other screens.
class CanvasScaler final : public engine::Behaviour {
public:
    enum class ScaleMode {
        // The scale factor is `scaleFactor` whatever the screen.
        ConstantPixelSize = 0,
        // The canvas is the reference resolution stretched towards the screen's width, height or a
        // blend of both (matchWidthOrHeight: 0 = width, 1 = height, geometric in between).
        ScaleWithScreenSize = 1,
    };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // Canvas units of the layout, portrait phone.
    math::Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;

    // The scale factor for a screen of that size in pixels.
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;

    void Visit(engine::FieldVisitor& visitor) override;
};

} // namespace ui
