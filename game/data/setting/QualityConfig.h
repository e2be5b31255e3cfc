#pragma once

#include "platform/engine/FieldVisitor.h"

namespace Game::Quality {

// One quality level: what the renderer draws and the frame rate it must hold.
class QualityConfig {
public:
    QualityConfig() = default;
    // Soft shadows stay on.
    QualityConfig(int targetFrameRate, int resolution, bool enableHDR, bool enableShadow)
        : targetFrameRate(targetFrameRate), resolution(resolution), enableHDR(enableHDR),
          enableShadow(enableShadow) {}

    int TargetFrameRate() const { return targetFrameRate; }
    int Resolution() const { return resolution; }
    bool EnableHDR() const { return enableHDR; }
    bool EnableSoftShadow() const { return enableSoftShadow; }
    bool EnableShadow() const { return enableShadow; }

    void Visit(engine::FieldVisitor& v) {
        v.Field("targetFrameRate", targetFrameRate);
        v.Field("resolution", resolution);
        v.Field("enableHDR", enableHDR);
        v.Field("enableSoftShadow", enableSoftShadow);
        v.Field("enableShadow", enableShadow);
    }

    // Frames per second; a smoothed rate below it counts as too expensive.
    int targetFrameRate = 45;
    // Pixels: the width at which the 3D scene is drawn.
    int resolution = 1080;
    bool enableHDR = true;
    bool enableSoftShadow = true;
    bool enableShadow = true;
};

} // namespace Game::Quality
