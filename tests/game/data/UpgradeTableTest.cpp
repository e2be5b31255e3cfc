/*
 * Checks how table bytes become rows: a row count, then rows of fixed width, parsed into static
 * storage that lookups by id read from. The input is built by hand with the byte helpers, and
 * failures are compared with their full message. Since the rows are static, each test parses what
 * it needs and the fixture clears the tables afterwards.
 */
#include "game/data/table/BoostUpgradeTable.h"
#include "game/data/table/GoldUpgradeTable.h"
#include "game/data/table/PowerUpgradeTable.h"
#include "tests/game/data/TableBytes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using Table::BoostUpgradeTable;
using Table::GoldUpgradeTable;
using Table::PowerUpgradeTable;

namespace {

class UpgradeTableTest : public ::testing::Test {
protected:
    void TearDown() override {
        PowerUpgradeTable::Clear();
        BoostUpgradeTable::Clear();
        GoldUpgradeTable::Clear();
    }
};

// Turns the expected exception into its message so that a test can compare it directly. The
// closing text stands for a call that did not throw and matches none of the expected messages.
// Other exception types pass through and fail the test.
template <class F>
std::string FailureOf(F&& f) {
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no failure)";
}

TEST_F(UpgradeTableTest, RowsAreAsWideAsTheirColumns) {
    // Each column takes 4 bytes: id, effect, cost and two multipliers make 20, and the tables
    // without multipliers have 12.
    EXPECT_EQ(PowerUpgradeTable::RowSize(), 20u);
    EXPECT_EQ(GoldUpgradeTable::RowSize(), 12u);
    EXPECT_EQ(BoostUpgradeTable::RowSize(), 12u);
}

TEST_F(UpgradeTableTest, APowerFileParsesEveryFieldInFileOrder) {
    // The ids are out of order, so values must keep file order while the lookup finds id 30 in the
    // last row. That row holds 30 / 100 = 0.30, 30 * 10 = 300, 1 + 30 / 1000 = 1.030 and 1 + 30 /
    // 500 = 1.060; the multipliers differ, so swapped columns would show.
    PowerUpgradeTable::Parse(GameTest::PowerBytes({7, 2, 30}));
    ASSERT_EQ(PowerUpgradeTable::values.size(), 3u);
    EXPECT_EQ(PowerUpgradeTable::values[0].Id(), 7);
    EXPECT_EQ(PowerUpgradeTable::values[1].Id(), 2);
    EXPECT_EQ(PowerUpgradeTable::values[2].Id(), 30);
    const PowerUpgradeTable& row = PowerUpgradeTable::GetValueOrThrErr(30);
    EXPECT_FLOAT_EQ(row.UpgradeEffect(), 0.30f);
    EXPECT_EQ(row.UpgradeCost(), 300);
    EXPECT_FLOAT_EQ(row.PointerSpeedMultiplier(), 1.030f);
    EXPECT_FLOAT_EQ(row.NO2MaxSpeedMultiplier(), 1.060f);
    EXPECT_EQ(PowerUpgradeTable::valueDic.size(), 3u);
}

TEST_F(UpgradeTableTest, TheExactLengthParsesAndOneByteLessFails) {
    for (int n : {0, 1, 5}) {
        std::vector<std::uint8_t> bytes;
        GameTest::PutI32(bytes, n);
        for (int i = 0; i < n; ++i) {
            // Ids must differ even in these otherwise zero rows, because a repeated id fails the
            // parse.
            GameTest::PutI32(bytes, i + 1);
            for (int f = 0; f < 4; ++f)
                GameTest::PutI32(bytes, 0);
        }
        ASSERT_EQ(bytes.size(), 4u + 20u * n);
        PowerUpgradeTable::Parse(bytes);
        EXPECT_EQ(PowerUpgradeTable::values.size(), static_cast<std::size_t>(n));
        // One byte less leaves 103 of 104 bytes for five rows. For no rows it leaves 3, too few
        // even for the count, hence the separate message.
        bytes.pop_back();
        EXPECT_EQ(FailureOf([&] { PowerUpgradeTable::Parse(bytes); }),
                  n == 0 ? "PowerUpgrade table: 3 bytes, too short for the row count"
                         : "PowerUpgrade table: " + std::to_string(n) + " rows need " +
                               std::to_string(4 + 20 * n) + " bytes, the file has " +
                               std::to_string(3 + 20 * n));
    }
}

TEST_F(UpgradeTableTest, BytesAfterTheLastRowAreIgnored) {
    auto bytes = GameTest::ThreeColumnBytes({1, 2});
    // The count decides where the table ends: 4 + 2 * 12 = 28 bytes are read and the last 3 are
    // not.
    bytes.insert(bytes.end(), {9, 9, 9});
    GoldUpgradeTable::Parse(bytes);
    EXPECT_EQ(GoldUpgradeTable::values.size(), 2u);
}

TEST_F(UpgradeTableTest, BadFilesFailWithTheTableNameAndKeepThePreviousRows) {
    // These three rows must survive each failing parse below, so a new file may replace the old
    // rows only once it has been accepted in full.
    BoostUpgradeTable::Parse(GameTest::ThreeColumnBytes({1, 2, 3}));
    std::vector<std::uint8_t> negative;
    GameTest::PutI32(negative, -1);
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string message;
    };
    // The duplicate message counts rows from 0: in 4, 5, 4 the repeat is row 2. IdRunError counts
    // from 1.
    const Case cases[] = {
        {negative, "BoostUpgrade table: negative row count -1"},
        {GameTest::ThreeColumnBytes({4, 5, 4}), "BoostUpgrade table: row 2 repeats id 4"},
        {{}, "BoostUpgrade table: 0 bytes, too short for the row count"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FailureOf([&] { BoostUpgradeTable::Parse(c.bytes); }), c.message);
        EXPECT_EQ(BoostUpgradeTable::values.size(), 3u);
        EXPECT_EQ(BoostUpgradeTable::valueDic.count(1), 1u);
    }
}

TEST_F(UpgradeTableTest, AMissingIdFailsWithTheTablesOwnMessage) {
    PowerUpgradeTable::Parse(GameTest::PowerBytes({1, 2}));
    GoldUpgradeTable::Parse(GameTest::ThreeColumnBytes({1}));
    // A file with no rows is valid; the lookup then fails with the same kind of message as in a
    // filled table.
    BoostUpgradeTable::Parse(GameTest::ThreeColumnBytes({}));
    EXPECT_EQ(FailureOf([] { PowerUpgradeTable::GetValueOrThrErr(7); }), "PowerUpgrade表没有id 7,请检查");
    EXPECT_EQ(FailureOf([] { GoldUpgradeTable::GetValueOrThrErr(0); }), "GoldUpgrade表没有id 0,请检查");
    EXPECT_EQ(FailureOf([] { BoostUpgradeTable::GetValueOrThrErr(1); }), "BoostUpgrade表没有id 1,请检查");
}

TEST_F(UpgradeTableTest, ParsingAgainReplacesTheRows) {
    GoldUpgradeTable::Parse(GameTest::ThreeColumnBytes({1, 2, 3}));
    GoldUpgradeTable::Parse(GameTest::ThreeColumnBytes({9}));
    ASSERT_EQ(GoldUpgradeTable::values.size(), 1u);
    // The id index has to be replaced along with the rows, or the old id 1 would still be found.
    EXPECT_EQ(GoldUpgradeTable::valueDic.count(1), 0u);
    EXPECT_EQ(GoldUpgradeTable::GetValueOrThrErr(9).UpgradeCost(), 90);
}

TEST_F(UpgradeTableTest, OurOwnTablesMustRunFromOneWithoutGaps) {
    GoldUpgradeTable::Parse(GameTest::ThreeColumnBytes({1, 2, 3}));
    EXPECT_EQ(GoldUpgradeTable::IdRunError(), "");
    GoldUpgradeTable::Parse(GameTest::ThreeColumnBytes({1, 2, 5}));
    EXPECT_EQ(GoldUpgradeTable::IdRunError(),
              "GoldUpgrade table: row 3 has id 5, expected 3 (ids run 1, 2, 3, ... without gaps)");
    // Both ids are present but in the wrong order: the row at index i must hold id i + 1.
    GoldUpgradeTable::Parse(GameTest::ThreeColumnBytes({2, 1}));
    EXPECT_NE(GoldUpgradeTable::IdRunError(), "");
}

} // namespace
