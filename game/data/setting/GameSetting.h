#pragma once

#include "platform/engine/FieldVisitor.h"

#include <string>
#include <vector>

namespace Game {

// The game-wide tuning ("Setting/GameSetting.asset").
class GameSetting {
public:
    // The number of the last level; level numbers run from 0 to this value.
    int LevelsCount() const { return levelsCount; }
    // Entry k: the picture shown on the next-level panel while level k is played (a sprite asset
    // path); none past the end of the list.
    const std::vector<std::string>& LevelPrevies() const { return levelPreviews; }

    void Visit(engine::FieldVisitor& v) {
        v.Field("levelsCount", levelsCount);
        v.Field("levelPreviews", levelPreviews);
    }

    int levelsCount = 2;
    std::vector<std::string> levelPreviews;
};

} // namespace Game
