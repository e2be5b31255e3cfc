#pragma once

#include "game/variant/VariantConfig.h"

#include <string>
#include <vector>

namespace math {
class Random;
}

namespace Game::GameVariant {

// The split test ("Assets/Game/Variants/GameVariantSetting.asset"): the default game's weight and
// the variants with theirs. The assignment is drawn once and kept in the player's save until
// `variantVersion` is raised.
class GameVariantSetting {
public:
    static constexpr const char* AssetPath = "Assets/Game/Variants/GameVariantSetting.asset";
    static constexpr const char* DefaultVariantName = "Default";

    // Assignment generation: raising it re-draws every player once.
    int variantVersion = 1;
    // Chances of staying on the default game.
    int defaultVariantWeight = 100;
    std::vector<VariantConfig> variantConfigs;

    void Visit(engine::FieldVisitor& v) {
        v.Field("variantVersion", variantVersion);
        v.Field("defaultVariantWeight", defaultVariantWeight);
        v.Field("variantConfigs", variantConfigs);
    }

    // Makes or recalls the player's assignment through the player data store (which must be
    // registered): true with `variantConfig` pointing into variantConfigs when a variant is to be
    // played, false (and null) for the default game. A draw uses `random`; the game passes its
    // process-wide generator.
    //
    // With no variants at all the default game is played; a variant name saved from an earlier
    // setting is then put back to "Default", so the save and the analytics do not keep reporting a
    // variant nobody plays.
    bool CheckIsUseVariant(const VariantConfig*& variantConfig, math::Random& random) const;
    bool CheckIsUseVariant(const VariantConfig*& variantConfig) const;

    // What makes the assignment ambiguous or impossible, one message per fault naming the field:
    // variant names that repeat or are "Default", negative weights, variants without a folder.
    // Empty for a sound setting.
    std::vector<std::string> Problems() const;

private:
    const VariantConfig* Draw(math::Random& random) const;
};

} // namespace Game::GameVariant
