/*
 * Decides which variant a player gets and keeps that decision in the player's saved data.
 * CheckIsUseVariant compares the saved version with the setting's: on a match it looks the saved
 * name up in the list; otherwise, or when that name is no longer listed, Draw picks by weight and
 * the outcome is saved. Problems checks the setting alone and touches no saved data.
 */
#include "game/variant/GameVariantSetting.h"

#include "game/core/GameLogicException.h"
#include "game/core/Log.h"
#include "game/data/GameDataSystem.h"
#include "platform/math/Random.h"

#include <set>

namespace Game::GameVariant {

using GameSystem::GameDataSystem;

namespace {

GameDataSystem& Data() {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) throw GameLogicException("GameVariantSetting: the variant choice needs GameDataSystem");
    return *data;
}

} // namespace

bool GameVariantSetting::CheckIsUseVariant(const VariantConfig*& variantConfig) const {
    return CheckIsUseVariant(variantConfig, math::Random::Default());
}

bool GameVariantSetting::CheckIsUseVariant(const VariantConfig*& variantConfig, math::Random& random) const {
    // Cleared first, so each false return leaves the caller with null.
    variantConfig = nullptr;
    GameDataSystem& data = Data();
    if (variantConfigs.empty()) {
        if (data.VariantName() != DefaultVariantName) {
            Log::Info("no game variants are configured; the saved variant \"" + data.VariantName() +
                      "\" is replaced by \"Default\"");
            data.VariantName(DefaultVariantName);
        }
        return false;
    }
    // Any difference draws again, a lowered version as well as a raised one.
    if (data.VariantVersion() == variantVersion) {
        const std::string saved = data.VariantName();
        if (saved == DefaultVariantName) return false;
        for (const VariantConfig& config : variantConfigs) {
            if (config.name == saved) {
                // Points into this setting's own list, so it holds only while the setting lives
                // and the list is unchanged.
                variantConfig = &config;
                return true;
            }
        }
        // The saved variant was removed from the setting: draw again under the same version.
    } else {
        data.VariantVersion(variantVersion);
    }
    variantConfig = Draw(random);
    data.VariantName(variantConfig ? variantConfig->name : std::string(DefaultVariantName));
    return variantConfig != nullptr;
}

// r uniform in [0, total]: the default game holds defaultVariantWeight + 1 of the total + 1
// outcomes, each variant exactly its weight.
const VariantConfig* GameVariantSetting::Draw(math::Random& random) const {
    // Summed in 64 bits so that large int weights cannot overflow; the upper end is then capped to
    // fit the generator's int.
    long long total = defaultVariantWeight;
    for (const VariantConfig& config : variantConfigs)
        total += config.weight;
    if (total < 0) total = 0;
    const int top = total > 0x7fffffff ? 0x7fffffff : static_cast<int>(total);
    long long r = random.NextRange(0, top);
    // With default 100 and variants of 30 and 20, r starts in 0 to 150. Up to 100 stays on the
    // default; 125 leaves 25, then -5, the first variant; 140 leaves 40, 10, then -10, the second.
    // A variant of weight 0 is not drawn, because r is still above 0 when its turn comes.
    r -= defaultVariantWeight;
    if (r <= 0) return nullptr;
    for (const VariantConfig& config : variantConfigs) {
        r -= config.weight;
        if (r <= 0) return &config;
    }
    return nullptr;
}

std::vector<std::string> GameVariantSetting::Problems() const {
    std::vector<std::string> problems;
    if (defaultVariantWeight < 0)
        problems.push_back("defaultVariantWeight: " + std::to_string(defaultVariantWeight) + " is negative");
    std::set<std::string> seen;
    for (std::size_t i = 0; i < variantConfigs.size(); ++i) {
        const VariantConfig& config = variantConfigs[i];
        const std::string field = "variantConfigs[" + std::to_string(i) + "].";
        // A saved choice is recalled by name and the first match wins, so a repeated name could
        // not lead back to the later variant.
        if (config.name == DefaultVariantName)
            problems.push_back(field + "name: \"Default\" is the default game's saved name, not a variant's");
        else if (!seen.insert(config.name).second)
            problems.push_back(field + "name: \"" + config.name + "\" is used by an earlier variant");
        if (config.weight < 0)
            problems.push_back(field + "weight: " + std::to_string(config.weight) + " is negative");
        if (config.folder.empty()) problems.push_back(field + "folder: empty");
    }
    return problems;
}

} // namespace Game::GameVariant
