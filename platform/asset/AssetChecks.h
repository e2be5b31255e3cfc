#pragma once

#include "platform/asset/AssetDatabase.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace asset {

// What a loaded asset must satisfy beyond its fields' kinds, for the asset validator: a type adds
// its own rules (names that must be unique, files that must exist, ids without gaps). Each rule
// gets the asset and its path and returns one message per fault ("field: what is wrong"); the
// validator prints them after the path. Registered by the game's modules with their types.
class AssetChecks {
public:
    template <class T>
    using Check = std::function<std::vector<std::string>(const T& asset, std::string_view assetPath)>;

    template <class T>
    static void Register(Check<T> check) {
        Add(typeid(T), [check = std::move(check)](const LoadedAsset& asset, std::string_view path) {
            const auto typed = asset.As<const T>();
            return typed ? check(*typed, path) : std::vector<std::string>{};
        });
    }

    // The faults of every rule registered for the asset's class, each "path: message".
    static std::vector<std::string> Run(const LoadedAsset& asset, std::string_view assetPath);
    // Forgets every rule (tests).
    static void Clear();

private:
    using Erased = std::function<std::vector<std::string>(const LoadedAsset&, std::string_view)>;
    static void Add(const std::type_info& type, Erased check);
};

} // namespace asset
