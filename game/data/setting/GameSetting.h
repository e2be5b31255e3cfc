#pragma once

#include "platform/engine/FieldVisitor.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <vector>

namespace Game {

// The game-wide tuning ("Setting/GameSetting.asset").
class GameSetting {
public:
    // The number of the last level; level numbers run from 0 to this value.
    int LevelsCount() const { return levelsCount; }
    // Entry k: the picture shown on the next-level panel while level k is played; none past the
    // end of the list (or where an entry is null).
    const std::vector<std::shared_ptr<const ui::Sprite>>& LevelPrevies() const { return levelPreviews; }

    void Visit(engine::FieldVisitor& v) {
        v.Field("levelsCount", levelsCount);
        v.Field("levelPreviews", levelPreviews);
    }

    int levelsCount = 2;
    // Sprite asset paths in the file.
    std::vector<std::shared_ptr<const ui::Sprite>> levelPreviews;
};

} // namespace Game
