/*
 * Pins the save format down to the byte: a record becomes indented JSON text, is XORed with a
 * repeating key, and comes back through the reverse path. One fixed record and its literal text
 * anchor the writing tests, so the writer is held against something it did not produce. The
 * reading tests start from hand-written JSON and separate what is tolerated, what is dropped with
 * a warning and what throws. At the end the writer is compared with the JSON library's own dump
 * over awkward values.
 */
#include "game/data/SaveFile.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include <stdexcept>
#include <string>
#include <vector>

using Game::PersistenceData;
using Game::SaveFile;

namespace {

// The iterators cannot convert to std::uint8_t, so the braces pick the range constructor, not a
// two-element list. No terminating zero is added, which matters because the length of a key
// decides where it repeats.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The values set here all differ from the defaults a new record is written with, so a field
// skipped in writing or reading shows up as a difference.
PersistenceData KnownRecord() {
    PersistenceData d;
    d.dataVersion = 1;
    d.variantVersion = 2;
    d.variantName = "LogicA";
    d.totalGameTime = 125;
    d.gameLaunchTimes = 7;
    d.firstLaunchGameUtcTimestamp = 1703379600;
    d.lastLeaveGameUtcTime = 1703383200;
    d.qualityLevel = 1;
    d.powerLevel = 5;
    d.boostLevel = 3;
    d.goldLevel = 2;
    d.coinNum = 1234;
    d.PlayerCurrentLevel = 4;
    d.Level = 4;
    d.IsFirstRace = false;
    // As text "10" sorts before "3", as a number after it, so these keys tell numeric order from
    // alphabetical order in the expected text. A new value here needs the same change in
    // kKnownText.
    d.HighestScore = {{10, 455}, {0, 120}, {3, 90}};
    d.TotalRoundNum = 9;
    return d;
}

// The text the file holds for KnownRecord(), byte for byte: two-space indents, keys in field
// order, level numbers in numeric order, doubles with their ".0", no trailing newline.
constexpr std::string_view kKnownText = R"({
  "dataVersion": 1,
  "variantVersion": 2,
  "variantName": "LogicA",
  "totalGameTime": 125,
  "gameLaunchTimes": 7,
  "firstLaunchGameUtcTimestamp": 1703379600.0,
  "lastLeaveGameUtcTime": 1703383200.0,
  "qualityLevel": 1,
  "powerLevel": 5,
  "boostLevel": 3,
  "goldLevel": 2,
  "coinNum": 1234,
  "PlayerCurrentLevel": 4,
  "Level": 4,
  "IsFirstRace": false,
  "HighestScore": {
    "0": 120,
    "3": 90,
    "10": 455
  },
  "TotalRoundNum": 9
})";

TEST(SaveFile, AKnownRecordIsWrittenAsExactlyThisText) {
    EXPECT_EQ(SaveFile::ToJson(KnownRecord()), kKnownText);
}

TEST(SaveFile, ANewRecordIsWrittenWithItsDefaultsAndAnEmptyMap) {
    // An empty map is written as {} on one line. The two double fields keep their fraction even at
    // 0 and -1, which sets them apart from the integer fields in the text.
    EXPECT_EQ(SaveFile::ToJson(PersistenceData{}), R"({
  "dataVersion": -1,
  "variantVersion": 0,
  "variantName": "Default",
  "totalGameTime": 0,
  "gameLaunchTimes": 0,
  "firstLaunchGameUtcTimestamp": 0.0,
  "lastLeaveGameUtcTime": -1.0,
  "qualityLevel": 0,
  "powerLevel": 1,
  "boostLevel": 1,
  "goldLevel": 1,
  "coinNum": 0,
  "PlayerCurrentLevel": 0,
  "Level": 0,
  "IsFirstRace": true,
  "HighestScore": {},
  "TotalRoundNum": 0
})");
}

TEST(SaveFile, EachByteIsXoredWithTheKeyByteAtItsPositionModuloTheKeyLength) {
    const std::vector<std::uint8_t> key = Bytes("k3y");
    const std::vector<std::uint8_t> bytes = SaveFile::Encode(KnownRecord(), key);
    // XOR turns one byte into one byte, so the sizes must agree. This has to stop the test on
    // failure, because the loop below indexes kKnownText with positions taken from bytes.
    ASSERT_EQ(bytes.size(), kKnownText.size());
    // '{' ^ 'k', '\n' ^ '3', ' ' ^ 'y', ' ' ^ 'k' ...
    EXPECT_EQ(bytes[0], 0x7B ^ 0x6B);
    EXPECT_EQ(bytes[1], 0x0A ^ 0x33);
    EXPECT_EQ(bytes[2], 0x20 ^ 0x79);
    // The key wraps here: 3 % 3 = 0, so the space 0x20 meets 'k' 0x6B again and gives 0x4B.
    EXPECT_EQ(bytes[3], 0x20 ^ 0x6B);
    // The assertion ends the test at the first wrong byte, so a shifted key does not report nearly
    // every position.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], static_cast<std::uint8_t>(kKnownText[i]) ^ key[i % 3]) << "at " << i;
}

// With the wrong key the first byte becomes '{' 0x7B ^ '0' 0x30 ^ 'f' 0x66 = 0x2D, a minus sign,
// and the second 0x0A ^ 0x31 ^ 0x65 = 0x5E, a caret. No JSON value begins like that, so the parser
// rejects it.
TEST(SaveFile, TheEncodedRecordDecodesToTheSameRecordOnlyWithItsKey) {
    const std::vector<std::uint8_t> key = Bytes("0123456789abcdef0123456789abcdef");
    const SaveFile::Parsed back = SaveFile::Decode(SaveFile::Encode(KnownRecord(), key), key);
    EXPECT_EQ(back.record, KnownRecord());
    EXPECT_TRUE(back.warnings.empty());
    // Another device's key turns the text into garbage: a parse failure, never another record.
    EXPECT_THROW(SaveFile::Decode(SaveFile::Encode(KnownRecord(), key), Bytes("fedcba9876543210")),
                 std::runtime_error);
}

TEST(SaveFile, TheEditorPathKeepsThePlainText) {
    // The last argument switches the XOR off and makes the key irrelevant. Encode and Decode must
    // be given the same value, or one side would scramble what the other leaves plain.
    const auto bytes = SaveFile::Encode(KnownRecord(), Bytes("key"), false);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), kKnownText);
    EXPECT_EQ(SaveFile::Decode(bytes, Bytes("key"), false).record, KnownRecord());
}

// With no key bytes there is no position modulo the key length to compute, so an empty key has to
// mean no XOR at all, in both directions.
TEST(SaveFile, AnEmptyKeyLeavesTheTextAsItIsAndStillRoundTrips) {
    const auto bytes = SaveFile::Encode(KnownRecord(), {});
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), kKnownText);
    EXPECT_EQ(SaveFile::Decode(bytes, {}).record, KnownRecord());
}

TEST(SaveFile, MissingKeysKeepTheDefaultsAndUnknownKeysAreIgnored) {
    // Reading starts from a default record and overwrites just the keys it finds, so a text
    // lacking some fields still loads. The unknown key is skipped together with its array value
    // and without a warning.
    const auto parsed = SaveFile::FromJson(R"({"coinNum": 50, "somethingNew": [1, 2], "Level": 3})");
    PersistenceData expected;
    expected.coinNum = 50;
    expected.Level = 3;
    EXPECT_EQ(parsed.record, expected);
    EXPECT_TRUE(parsed.record.IsFirstRace);
    EXPECT_TRUE(parsed.warnings.empty());
}

TEST(SaveFile, AnyWhitespaceAndNumberFormIsRead) {
    // Whole numbers are judged by value, not by spelling: 1.2e3 is 1200 and 4.0 is 4, so both fit
    // integer fields, and the score 3.0 is read as 3. The tab, the line break and the space before
    // a colon are ordinary JSON whitespace.
    const auto parsed =
        SaveFile::FromJson("{\"coinNum\":\t1.2e3,\r\n\"totalGameTime\" : 4.0, \"lastLeaveGameUtcTime\": 17E8,"
                           "\"HighestScore\":{\"2\":3.0}}");
    EXPECT_EQ(parsed.record.coinNum, 1200);
    EXPECT_EQ(parsed.record.totalGameTime, 4u);
    EXPECT_EQ(parsed.record.lastLeaveGameUtcTime, 1.7e9);
    EXPECT_EQ(parsed.record.HighestScore, (std::map<int, int>{{2, 3}}));
}

TEST(SaveFile, AVariantNameBeyondAsciiRoundTripsAsUtf8) {
    PersistenceData d;
    d.variantName = "变体 ü";
    const auto key = Bytes("key");
    const auto bytes = SaveFile::Encode(d, key);
    // Scramble works in place, and x ^ k ^ k = x, so running it over the encoded bytes restores
    // the text. The copy leaves bytes scrambled for the Decode below.
    auto plain = bytes;
    SaveFile::Scramble(plain, key);
    EXPECT_NE(std::string(plain.begin(), plain.end()).find("\"variantName\": \"变体 ü\""), std::string::npos);
    EXPECT_EQ(SaveFile::Decode(bytes, key).record.variantName, "变体 ü");
}

TEST(SaveFile, ANullVariantNameIsKeptAndWrittenBackAsNull) {
    // A missing key leaves "Default", while an explicit null clears the optional. The two must
    // stay apart, or saving a loaded record would change it.
    const auto parsed = SaveFile::FromJson(R"({"variantName": null})");
    EXPECT_FALSE(parsed.record.variantName.has_value());
    // The search has no quotes around null, so the text "null" would not match.
    EXPECT_NE(SaveFile::ToJson(parsed.record).find("\"variantName\": null,"), std::string::npos);
}

TEST(SaveFile, TheJsonNullLiteralIsNoRecord) {
    // A top-level null does not throw as a top-level array does. The record alone would look like
    // one read from {}, so wasNull is what tells the caller that nothing was stored.
    const auto parsed = SaveFile::FromJson(" null ");
    EXPECT_TRUE(parsed.wasNull);
    EXPECT_EQ(parsed.record, PersistenceData{});
}

TEST(SaveFile, AMalformedBestDistanceIsDroppedAndTheRestOfTheRecordKept) {
    // Scores are judged entry by entry: a bad one costs only itself, whereas a bad scalar field
    // makes the whole read throw. Good entries stand before and after bad ones, which shows that
    // reading goes on after a drop.
    const auto parsed = SaveFile::FromJson(
        R"({"coinNum": 77, "HighestScore": {"1": 10, "two": 20, "3": "thirty", "4": 40, "5": 2.5}})");
    EXPECT_EQ(parsed.record.coinNum, 77);
    EXPECT_EQ(parsed.record.HighestScore, (std::map<int, int>{{1, 10}, {4, 40}}));
    // Warnings follow the order of the entries in the text; sorted keys would put "two" last.
    EXPECT_EQ(parsed.warnings,
              (std::vector<std::string>{
                  "\"HighestScore\" entry \"two\": the key is no level number; dropped",
                  "\"HighestScore\" entry \"3\": \"thirty\" is no whole number in range; dropped",
                  "\"HighestScore\" entry \"5\": 2.5 is no whole number in range; dropped",
              }));
    // A map of the wrong type is dropped as a whole, with one warning and not one for each of its
    // two elements.
    const auto notAnObject = SaveFile::FromJson(R"({"coinNum": 5, "HighestScore": [1, 2]})");
    EXPECT_EQ(notAnObject.record.coinNum, 5);
    EXPECT_TRUE(notAnObject.record.HighestScore.empty());
    EXPECT_EQ(notAnObject.warnings.size(), 1u);
}

TEST(SaveFile, BrokenTextFailsWithWhatIsWrong) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The range cases sit just outside what the fields hold: 3000000000 exceeds the 32-bit signed
    // maximum of 2147483647, and -1 does not fit an unsigned count. Nothing is rounded or coerced,
    // so 1.5 is no level and 1 is not true.
    const Case cases[] = {
        {"{\"coinNum\": 5", "not JSON"},
        {"", "not JSON"},
        {"[1, 2]", "the top level is not an object"},
        {R"({"coinNum": "many"})", "\"coinNum\" is not a whole number in range"},
        {R"({"coinNum": 3000000000})", "\"coinNum\" is not a whole number in range"},
        {R"({"totalGameTime": -1})", "\"totalGameTime\" is not a whole number in range"},
        {R"({"powerLevel": 1.5})", "\"powerLevel\" is not a whole number in range"},
        {R"({"IsFirstRace": 1})", "\"IsFirstRace\" is not true or false"},
        {R"({"variantName": 3})", "\"variantName\" is not text or null"},
        {R"({"lastLeaveGameUtcTime": "yesterday"})", "\"lastLeaveGameUtcTime\" is not a number"},
    };
    for (const Case& c : cases) {
        // Only std::runtime_error is caught. The JSON library's own exceptions derive from
        // std::exception alone, so one that got out of FromJson unconverted would fail the test
        // instead of passing as a proper message.
        try {
            SaveFile::FromJson(c.text);
            ADD_FAILURE() << c.text << " parsed";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << ": " << e.what();
        }
    }
}

} // namespace

namespace {

// The save's text is written into a kept buffer without building a JSON document: it must be the
// bytes the library dumps for the same document, whatever the numbers and the variant name.
std::string DocumentText(const PersistenceData& d) {
    using Json = nlohmann::ordered_json;
    // ordered_json keeps keys in insertion order, where the plain json type would sort them. The
    // assignments below must therefore follow the order of the saved fields.
    Json highest = Json::object();
    // The map iterates by number and the keys become text only here, so "3" is inserted before
    // "10".
    for (const auto& [level, score] : d.HighestScore)
        highest[std::to_string(level)] = score;
    Json root = Json::object();
    root["dataVersion"] = d.dataVersion;
    root["variantVersion"] = d.variantVersion;
    // Both branches are wrapped in Json because the conditional operator needs one common type for
    // a string and a null.
    root["variantName"] = d.variantName ? Json(*d.variantName) : Json(nullptr);
    root["totalGameTime"] = d.totalGameTime;
    root["gameLaunchTimes"] = d.gameLaunchTimes;
    root["firstLaunchGameUtcTimestamp"] = d.firstLaunchGameUtcTimestamp;
    root["lastLeaveGameUtcTime"] = d.lastLeaveGameUtcTime;
    root["qualityLevel"] = d.qualityLevel;
    root["powerLevel"] = d.powerLevel;
    root["boostLevel"] = d.boostLevel;
    root["goldLevel"] = d.goldLevel;
    root["coinNum"] = d.coinNum;
    root["PlayerCurrentLevel"] = d.PlayerCurrentLevel;
    root["Level"] = d.Level;
    root["IsFirstRace"] = d.IsFirstRace;
    root["HighestScore"] = std::move(highest);
    root["TotalRoundNum"] = d.TotalRoundNum;
    // The false leaves non-ASCII characters unescaped. With the replace handler invalid UTF-8 is
    // dumped as U+FFFD; the default handler would throw on the name holding \xff and a \xc3
    // without its continuation byte.
    return root.dump(2, ' ', false, Json::error_handler_t::replace);
}

TEST(SaveFile, TheTextIsTheJsonDocumentsBytesForEveryKindOfValue) {
    struct Case {
        const char* what;
        std::function<void(PersistenceData&)> edit;
    };
    const std::vector<Case> cases = {
        {"the defaults", [](PersistenceData&) {}},
        {"the known record", [](PersistenceData& d) { d = KnownRecord(); }},
        {"fractions and tiny and huge times",
         [](PersistenceData& d) {
             d.firstLaunchGameUtcTimestamp = 1703379600.125;
             d.lastLeaveGameUtcTime = 1e-7;
         }},
        {"huge and negative times",
         [](PersistenceData& d) {
             d.firstLaunchGameUtcTimestamp = 1e300;
             d.lastLeaveGameUtcTime = -0.1;
         }},
        {"not a number and infinity",
         [](PersistenceData& d) {
             // JSON has no spelling for NaN or infinity, and the library dumps both as null, so
             // the writer has to do the same.
             d.firstLaunchGameUtcTimestamp = std::numeric_limits<double>::quiet_NaN();
             d.lastLeaveGameUtcTime = -std::numeric_limits<double>::infinity();
         }},
        {"the integers' limits",
         [](PersistenceData& d) {
             d.dataVersion = std::numeric_limits<std::int32_t>::min();
             d.coinNum = std::numeric_limits<std::int32_t>::max();
             d.totalGameTime = std::numeric_limits<std::uint32_t>::max();
             // Negative levels are covered too: the keys must come out as "-5", "2", "100".
             d.HighestScore = {{-5, -1}, {2, 0}, {100, std::numeric_limits<std::int32_t>::max()}};
         }},
        {"no variant name", [](PersistenceData& d) { d.variantName = std::nullopt; }},
        {"a variant name to escape", [](PersistenceData& d) { d.variantName = "Lo\"gic\\A\n\t\x01"; }},
        {"a variant name beyond ASCII", [](PersistenceData& d) { d.variantName = "变体 é"; }},
        {"a variant name of invalid UTF-8", [](PersistenceData& d) { d.variantName = "bad\xff\xc3("; }},
        {"an empty variant name", [](PersistenceData& d) { d.variantName = ""; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case edits a new default record, so nothing carries over from the case before.
        PersistenceData d;
        c.edit(d);
        EXPECT_EQ(SaveFile::ToJson(d), DocumentText(d));
    }
}

} // namespace
