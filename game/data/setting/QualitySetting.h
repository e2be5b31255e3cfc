#pragma once

#include "game/data/setting/QualityConfig.h"

#include <vector>

namespace Game::Quality {

// The quality levels ("Setting/QualitySetting.asset"); the quality system sorts them at start-up
// so that index 0 has the highest target frame rate.
class QualitySetting {
public:
    void Visit(engine::FieldVisitor& v) {
        v.Field("configs", configs);
        v.Field("qualityDegradeCheckTimeThreshold", qualityDegradeCheckTimeThreshold);
    }

    std::vector<QualityConfig> configs = {QualityConfig(45, 1080, true, true),
                                          QualityConfig(35, 720, false, true),
                                          QualityConfig(1, 480, false, false)};
    // Seconds the frame rate must stay below target before the level steps down.
    float qualityDegradeCheckTimeThreshold = 8;
};

} // namespace Game::Quality
