#pragma once

#include "game/entity/GameEventBase.h"

namespace Game::Quality {
class QualityConfig;
}

namespace Game::GameEvent {

// A quality level was applied: its index and its configuration (owned by the quality setting).
class OnQualityLevelChangedEventArgs final : public GameEventBase<OnQualityLevelChangedEventArgs> {
public:
    int qualityLevel = 0;
    const Game::Quality::QualityConfig* qualityConfig = nullptr;

    static OnQualityLevelChangedEventArgs* Create(int qualityLevel,
                                                  const Game::Quality::QualityConfig* qualityConfig) {
        OnQualityLevelChangedEventArgs* e = Acquire();
        e->qualityLevel = qualityLevel;
        e->qualityConfig = qualityConfig;
        return e;
    }

    void Clear() override { qualityConfig = nullptr; }
};

} // namespace Game::GameEvent
