#include "platform/ui/CanvasScaler.h"

#include "platform/engine/FieldVisitor.h"

#include <algorithm>
#include <cmath>

namespace ui {

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blended in log space so that a half-way match of a screen twice as wide and half as high
    // as the reference gives 1, not 1.25.
    const float logWidth = std::log2(screenWidth / referenceResolution.x);
    const float logHeight = std::log2(screenHeight / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void CanvasScaler::Visit(engine::FieldVisitor& v) {
    v.Field("uiScaleMode", uiScaleMode);
    v.Field("referenceResolution", referenceResolution);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("scaleFactor", scaleFactor);
}

} // namespace ui
