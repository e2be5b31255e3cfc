#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// Turns a table's CSV source into its .bytes file. The CSV has a header naming the row's columns
// in file order (exactly the game's field list), then one row per line; lines starting with '#'
// and blank lines are comments. Every value must be a whole number (int columns) or a decimal
// number (float columns) and nothing else. Ids must run 1, 2, 3, ... in order: a gap or a repeat
// would let an upgrade level point at no row. The result is checked by parsing it back with the
// game's own parser.
//
// Failures throw std::runtime_error "<source>:<line>: <what is wrong>".
std::vector<std::uint8_t> BuildTable(std::string_view tableName, std::string_view csv,
                                     std::string_view source);

// The table names the builder knows ("PowerUpgrade", "BoostUpgrade", "GoldUpgrade").
std::vector<std::string> TableNames();

} // namespace tools
