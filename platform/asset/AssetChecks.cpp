/*
 * Keeps one program-wide list of rules and runs those registered for an asset's exact class, in
 * order of registration. A second rule for a class is added beside the first, and a rule for a
 * base class does not apply to derived ones.
 */
#include "platform/asset/AssetChecks.h"

#include <typeindex>
#include <utility>

namespace asset {
namespace {

struct Rule {
    std::type_index type;
    std::function<std::vector<std::string>(const LoadedAsset&, std::string_view)> check;
};

std::vector<Rule>& Rules() {
    // Built on first use, so rules can be registered during static initialisation.
    static std::vector<Rule> rules;
    return rules;
}

} // namespace

void AssetChecks::Add(const std::type_info& type, Erased check) {
    Rules().push_back({std::type_index(type), std::move(check)});
}

void AssetChecks::Clear() { Rules().clear(); }

std::vector<std::string> AssetChecks::Run(const LoadedAsset& asset, std::string_view assetPath) {
    std::vector<std::string> faults;
    // An empty asset yields no faults; a failed load has to be noticed elsewhere.
    if (!asset || !asset.type) return faults;
    const std::type_index type(*asset.type);
    for (const Rule& rule : Rules()) {
        if (rule.type != type) continue;
        for (std::string& message : rule.check(asset, assetPath))
            faults.push_back(std::string(assetPath) + ": " + std::move(message));
    }
    return faults;
}

} // namespace asset
