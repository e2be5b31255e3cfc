#pragma once

#include "platform/task/Task.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Table {

// The three upgrade tables as start-up loads them: "Table/<name>.bytes" for "BoostUpgrade",
// "PowerUpgrade" and "GoldUpgrade" in that order, each loaded, parsed and unloaded before the next
// one starts.
class UpgradeTables {
public:
    static constexpr std::string_view Names[] = {"BoostUpgrade", "PowerUpgrade", "GoldUpgrade"};

    // Fails with the table's asset path and what is wrong when a table is missing or broken.
    static task::Task<void> LoadAsync();
    // Parses `bytes` into the table called `name`; false for an unknown name.
    static bool Parse(std::string_view name, std::span<const std::uint8_t> bytes);
    // For our own tables (the builder and the validator): "" when every loaded table's ids run
    // 1, 2, 3, ... without gaps.
    static std::string IdRunError(std::string_view name);
};

} // namespace Table
