/*
 * Checks that BuildTable turns CSV text into exactly the bytes the game's table fixtures hold, and
 * that bad input is refused with an exact message. The first test compares whole byte buffers. The
 * second sends each bad CSV through FailureOf, which turns the thrown error into text, so a new
 * refusal needs just one more row of input and message.
 */
#include "tools/table-builder/TableBuilder.h"
#include "tests/game/data/TableBytes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// A build that succeeds gives "(built)", which matches no expected message; exceptions other than
// runtime_error pass through to the test framework.
std::string FailureOf(std::string_view table, std::string_view csv) {
    try {
        tools::BuildTable(table, csv, "Gold.csv");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(built)";
}

TEST(TableBuilder, WritesTheGamesLayoutSkippingCommentsAndBlankLines) {
    const auto bytes = tools::BuildTable(
        "GoldUpgrade", "# gold\r\nId,UpgradeEffect,UpgradeCost\r\n\r\n1, 0.01, 10\r\n# two\n2,0.02,20\n",
        "Gold.csv");
    EXPECT_EQ(bytes, GameTest::ThreeColumnBytes({1, 2}));
    const auto power =
        tools::BuildTable("PowerUpgrade",
                          "Id,UpgradeEffect,UpgradeCost,PointerSpeedMultiplier,NO2MaxSpeedMultiplier\n"
                          "1,0.01,10,1.001,1.002\n2,0.02,20,1.002,1.004\n",
                          "Power.csv");
    EXPECT_EQ(power, GameTest::PowerBytes({1, 2}));
}

TEST(TableBuilder, RefusesWhatWouldLetALevelPointAtNoRow) {
    const std::string header = "Id,UpgradeEffect,UpgradeCost\n";
    struct Case {
        std::string csv;
        std::string message;
    };
    const Case cases[] = {
        {header + "1,0,10\n2,0,20\n5,0,50\n",
         "Gold.csv:4: id 5 where 3 is due (ids run 1, 2, 3, ... without gaps)"},
        {header + "1,0,10\n2,0,20\n2,0,20\n", "Gold.csv:4: id 2 repeats line 3"},
        {header + "1,0,10\n1,0,10\n", "Gold.csv:3: id 1 repeats line 2"},
        {header + "0,0,10\n", "Gold.csv:2: id 0 where 1 is due (ids run 1, 2, 3, ... without gaps)"},
        {header + "1,0\n", "Gold.csv:2: 2 cells, the table has 3 columns"},
        {header + "1,0,ten\n", "Gold.csv:2: UpgradeCost: \"ten\" is not a whole number"},
        {header + "1,0,1.5\n", "Gold.csv:2: UpgradeCost: \"1.5\" is not a whole number"},
        {header + "1,nan,10\n", "Gold.csv:2: UpgradeEffect: \"nan\" is not a number"},
        {header + "1,,10\n", "Gold.csv:2: UpgradeEffect: \"\" is not a number"},
        {"Id,UpgradeCost,UpgradeEffect\n1,10,0\n",
         "Gold.csv:1: the header must be Id,UpgradeEffect,UpgradeCost"},
        {"# nothing\n", "Gold.csv:2: no header line"},
        {header, "Gold.csv:2: no rows"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FailureOf("GoldUpgrade", c.csv), c.message) << c.csv;
    // This CSV has no rows either, but the unknown table name is what gets reported.
    EXPECT_EQ(FailureOf("SilverUpgrade", header), "Gold.csv: no table is called SilverUpgrade");
}

} // namespace
