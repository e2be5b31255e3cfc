#pragma once

#include "game/variant/GameVariantLogic.h"
#include "platform/engine/FieldVisitor.h"

#include <string>

namespace Game::GameVariant {

// One split-test variant.
struct VariantConfig {
    // The saved identity of the variant: unique in the setting, and never "Default" (the name
    // saved for the default game).
    std::string name = "Variant";
    // Folder under "Assets/Game/Variants/" holding the variant's assets.
    std::string folder;
    GameVariantLogic logic = GameVariantLogic::Default;
    // Chances out of the setting's total; 0 is never drawn.
    int weight = 100;

    void Visit(engine::FieldVisitor& v) {
        v.Field("name", name);
        v.Field("folder", folder);
        v.Field("logic", logic);
        v.Field("weight", weight);
    }

    bool operator==(const VariantConfig&) const = default;
};

} // namespace Game::GameVariant
