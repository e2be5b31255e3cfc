/*
 * Checks that event lines written to a file match, byte for byte, what a JSON library would
 * produce, and that writing them settles into making no allocations. DocumentLine() builds the
 * expected line from a JSON document, and the tests compare it with what EventFile::Append()
 * returns and with what Lines() reads back from disk. The event file and its parameter list are
 * reused from one event to the next, so data left over from an earlier event would show up as a
 * mismatch. The last test covers the ordering and growth of the parameter list on its own.
 */
#include "platform/sdk/EventFile.h"

#include "platform/engine/Application.h"
#include "platform/sdk/EventParameters.h"
#include "tests/support/AllocationCounter.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Map = std::map<std::string, std::string>;

// The line as the SDK stand-ins wrote it with a JSON document per event (the format the event
// files have always had): the kept-buffer writer must produce the same bytes.
std::string DocumentLine(const std::string& time, std::string_view name, const Map& parameters,
                         std::optional<double> value, const std::set<std::string>& hashed) {
    // ordered_json keeps the order of insertion, so the fields come out as time, name, value,
    // parameters; the plain json type would sort them.
    nlohmann::ordered_json line;
    line["time"] = time;
    line["name"] = name;
    if (value) line["value"] = *value;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // std::map yields its keys in byte order, for example "A", "_", "a b", "ab", "b". The written
    // line has to follow the same order, whatever order the parameters were added in.
    for (const auto& [key, v] : parameters)
        params[key] = hashed.count(key) ? sdk::EventFile::Hash(v) : v;
    line["parameters"] = std::move(params);
    // -1 puts the document on one line, false leaves UTF-8 unescaped, and the replace handler
    // turns invalid UTF-8 into U+FFFD where the default would throw.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The time stamp of a written line: {"time":"2026-12-24T05:01:02.345Z",...
std::string TimeOf(const std::string& line) { return line.substr(9, 24); }

class EventFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder);
        // The data path is set before a test creates its EventFile, so "events.jsonl" ends up in
        // this folder, where Lines() looks for it.
        engine::Application::SetPersistentDataPath(folder.string());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Reads the file afresh on each call, so a line must have reached it by the time Append()
    // returns. Binary mode keeps the bytes as written; getline() drops the newline.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::ifstream in(folder / "events.jsonl", std::ios::binary);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The process id in the name keeps test binaries that run at the same time out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("gearrush-event-file-" + std::to_string(::getpid()));
};

TEST_F(EventFileTest, LinesAreTheJsonDocumentsBytesForEveryKindOfText) {
    struct Case {
        const char* what;
        std::string name;
        Map parameters;
        std::optional<double> value;
    };
    // Strings with an explicit length may hold a NUL: std::string("a\0b\x7f", 4) keeps all four
    // bytes, while the plain constructor would stop after "a".
    const std::vector<Case> cases = {
        {"plain", "vdx_pub_progress_shift", {{"Level", "3"}, {"result", "Perfect"}}, std::nullopt},
        {"no parameters", "empty", {}, std::nullopt},
        {"keys out of order",
         "order",
         {{"b", "1"}, {"A", "2"}, {"_", "3"}, {"a b", "4"}, {"ab", ""}},
         std::nullopt},
        {"quotes and backslashes", "q\"uote", {{"pa\\th", "C:\\data \"x\""}}, std::nullopt},
        {"control characters", "tab\tname", {{"k", std::string("a\nb\rc\b\f\x01\x1f", 9)}}, std::nullopt},
        {"NUL and DEL", "nul", {{"k", std::string("a\0b\x7f", 4)}}, std::nullopt},
        {"UTF-8", "事件", {{"名称", "值 é ✓ 😀"}}, std::nullopt},
        {"invalid UTF-8", "bad\xff", {{"k", "\xc3\x28 \xe2\x82 \xf0\x9f\x98"}, {"\x80", "x"}}, std::nullopt},
        {"a value to sum", "sum", {{"k", "v"}}, 2.5},
        {"a whole value to sum", "sum", {}, 3.0},
        {"a long value", "long", {{"k", std::string(300, 'x')}}, std::nullopt},
    };
    sdk::EventFile file("events.jsonl", "test");
    file.HashParameter("DeviceID");
    sdk::EventParameters parameters;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parameters.clear();
        for (const auto& [key, value] : c.parameters)
            parameters.emplace(key, value);
        const std::string written = file.Append(c.name, parameters, c.value);
        // The stamp is taken from the written line itself, so the clock cannot cause a mismatch:
        // {"time":" is 9 characters long and the stamp 24.
        EXPECT_EQ(written, DocumentLine(TimeOf(written), c.name, c.parameters, c.value, {"DeviceID"}));
        EXPECT_EQ(Lines().back(), written);
    }
    EXPECT_EQ(Lines().size(), cases.size());
}

TEST_F(EventFileTest, AHashedParameterFollowsItsValue) {
    sdk::EventFile file("events.jsonl", "test");
    file.HashParameter("DeviceID");
    sdk::EventParameters parameters;
    // The same id twice, another one, then the first again: a hash remembered from an earlier
    // event would show as soon as the value changes.
    for (const char* id : {"device-a", "device-a", "device-b", "device-a"}) {
        parameters.clear();
        parameters.emplace("DeviceID", id);
        parameters.emplace("Level", "1");
        const std::string written = file.Append("e", parameters);
        EXPECT_EQ(written, DocumentLine(TimeOf(written), "e", {{"DeviceID", id}, {"Level", "1"}},
                                        std::nullopt, {"DeviceID"}));
    }
}

TEST_F(EventFileTest, AnEventOfPlainTextAllocatesNothingOnceTheBuffersHaveGrown) {
    sdk::EventFile file("events.jsonl", "test");
    file.HashParameter("DeviceID");
    sdk::EventParameters parameters;
    // Makes room up front, so the text stored by the sends below need not grow its buffers.
    parameters.Reserve(64);
    const auto send = [&](const char* result) {
        parameters.clear();
        parameters.emplace("DeviceID", "0123456789abcdef0123456789abcdef");
        parameters.emplace("TotalGameLength", "1234.50");
        parameters.emplace("result", result);
        file.Append("vdx_pub_progress_shift", parameters);
    };
    // The first event runs outside the counted scope and lets the buffers grow. The two that
    // follow carry shorter results, so they fit in what it left behind.
    send("Perfect");
    support::AllocationScope scope;
    send("Good");
    send("Late");
    // The count is read before Lines() is called, because reading the file back allocates as well.
    EXPECT_EQ(scope.count(), 0u);
    EXPECT_EQ(Lines().size(), 3u);
}

// An event with more parameters than the kept entries still reports every one of them, in order.
TEST(EventParameters, KeepsKeysInOrderRefusesDuplicatesAndGrowsPastItsEntries) {
    sdk::EventParameters parameters;
    parameters.emplace("b", "2");
    parameters.emplace("a", "1");
    parameters.emplace("c", "3");
    std::string keys;
    for (const auto& entry : parameters)
        keys += entry.key + "=" + entry.value + ";";
    EXPECT_EQ(keys, "a=1;b=2;c=3;");
    // Unlike std::map, which ignores a second emplace of the same key, this throws.
    EXPECT_THROW(parameters.emplace("a", "again"), std::invalid_argument);
    parameters.clear();
    EXPECT_TRUE(parameters.empty());
    // Counting from 100 keeps the numbers at three digits, so text order and numeric order agree.
    for (std::size_t i = 0; i < sdk::EventParameters::Capacity; ++i)
        parameters.emplace("k" + std::to_string(100 + i), "v");
    // This is one entry more than Capacity, and "k000" sorts before "k100", so the list has to
    // grow and insert at the front at once.
    parameters.emplace("k000", "first");
    EXPECT_EQ(parameters.size(), sdk::EventParameters::Capacity + 1);
    EXPECT_EQ(parameters.begin()->key, "k000");
    EXPECT_EQ((parameters.end() - 1)->key, "k" + std::to_string(100 + sdk::EventParameters::Capacity - 1));
    // Refilled after the growth, it keeps the extra entry and its order rules.
    parameters.clear();
    parameters.emplace("z", "1");
    parameters.emplace("y", "2");
    EXPECT_EQ(parameters.begin()->key, "y");
}

} // namespace
