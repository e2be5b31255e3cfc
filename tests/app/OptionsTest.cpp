/*
 * Checks how command-line arguments become app::Options, and the generic OptionParser on its own.
 * The Options tests go through the Parse helper, which runs app::ParseOptions on a fresh Parsed
 * and hands back result, options and message together. Accepted input is checked by its values and
 * the frame count derived from them, refused input by Result::Error and text in the message. The
 * OptionParser tests declare options bound to local variables and call the parser directly, so
 * they supply the program name themselves.
 */
#include "app/Options.h"
#include "app/OptionParser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Result = app::OptionParser::Result;

struct Parsed {
    Result result;
    app::Options options;
    std::string message;
};

// Takes the arguments without a program name and puts one in front, since argv[0] is not an
// option. The vector is a by-value copy, so the insertion leaves the caller's list alone.
Parsed Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "gearrush");
    Parsed p{};
    p.result = app::ParseOptions(static_cast<int>(args.size()), args.data(), p.options, p.message);
    return p;
}

TEST(Options, DefaultsWithoutArguments) {
    const Parsed p = Parse({});
    ASSERT_EQ(p.result, Result::Ok) << p.message;
    EXPECT_FALSE(p.options.headless);
    EXPECT_FALSE(p.options.debug);
    EXPECT_DOUBLE_EQ(p.options.seconds, 5.0);
    EXPECT_EQ(p.options.fps, 60);
    // 5 s at 60 fps gives 300 frames.
    EXPECT_EQ(p.options.Frames(), 300);
}

TEST(Options, AcceptsWholeValuesInBothSpellings) {
    // Mixes the separate form (--seconds 2.5) with the joined one (--fps=30). The fraction must
    // survive: 2.5 s at 30 fps is 75 frames, where a truncated 2 s would give 60.
    const Parsed p = Parse({"--headless", "--seconds", "2.5", "--fps=30", "--debug"});
    ASSERT_EQ(p.result, Result::Ok) << p.message;
    EXPECT_TRUE(p.options.headless);
    EXPECT_TRUE(p.options.debug);
    EXPECT_DOUBLE_EQ(p.options.seconds, 2.5);
    EXPECT_EQ(p.options.fps, 30);
    EXPECT_EQ(p.options.Frames(), 75);
}

TEST(Options, TheDataFolderIsChosenByPath) {
    EXPECT_EQ(Parse({}).options.dataDir, "");
    const Parsed p = Parse({"--data-dir", "/tmp/gearrush-run"});
    ASSERT_EQ(p.result, Result::Ok) << p.message;
    EXPECT_EQ(p.options.dataDir, "/tmp/gearrush-run");
    EXPECT_EQ(Parse({"--data-dir"}).result, Result::Error);
    // An option name that follows is not swallowed as the missing value.
    EXPECT_EQ(Parse({"--data-dir", "--headless"}).result, Result::Error);
    EXPECT_EQ(Parse({"--data-dir=a", "--data-dir=b"}).result, Result::Error);
}

// Each of these used to run something other than what was asked (or wrapped around silently).
TEST(Options, RefusesJunkNamingTheOption) {
    // Each row pairs the arguments with text the message must contain. 4294967356 is 2^32 + 60, so
    // a 32-bit wrap would turn it into a plausible 60. At the default 60 fps, 0.001 s is only 0.06
    // of a frame.
    const struct {
        std::vector<const char*> args;
        const char* mentions;
    } cases[] = {
        {{"--seconds", "5abc"}, "--seconds"},
        {{"--seconds", "0x10"}, "--seconds"},
        {{"--seconds", " 5"}, "--seconds"},
        {{"--seconds", "+5"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", "3601"}, "--seconds"},
        {{"--seconds", ""}, "--seconds"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "--fps", "30"}, "--seconds"},
        {{"--fps", "1.9"}, "--fps"},
        {{"--fps", "60x"}, "--fps"},
        {{"--fps", "4294967356"}, "--fps"},
        {{"--fps", "0"}, "--fps"},
        {{"--fps", "1001"}, "--fps"},
        // Below 3 fps the clock clamps every frame to 1/3 s: less time would be simulated.
        {{"--fps", "2"}, "--fps"},
        {{"--fps", "30", "--fps", "60"}, "--fps is given twice"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--sconds", "5"}, "unknown option --sconds"},
        {{"5"}, "unknown option 5"},
        // Shorter than one frame: nothing would run.
        {{"--seconds", "0.001"}, "less than one frame"},
        {{"--seconds", "0"}, "less than one frame"},
    };
    for (const auto& c : cases) {
        // Labels a failure with the arguments that caused it, as all rows share the same
        // expectations.
        std::string joined;
        for (const char* a : c.args)
            joined += std::string(a) + " ";
        const Parsed p = Parse(c.args);
        EXPECT_EQ(p.result, Result::Error) << joined;
        EXPECT_NE(p.message.find(c.mentions), std::string::npos) << joined << "\n" << p.message;
        EXPECT_NE(p.message.find("usage: gearrush"), std::string::npos) << joined;
    }
}

// The accepted side of the lower limit, next to the refused 2 in the table above: 1 s at 3 fps is
// exactly 3 frames.
TEST(Options, LowestFrameRateIsNotClamped) {
    const Parsed p = Parse({"--fps", "3", "--seconds", "1"});
    ASSERT_EQ(p.result, Result::Ok) << p.message;
    EXPECT_EQ(p.options.Frames(), 3);
}

TEST(Options, HelpListsEveryOption) {
    const Parsed p = Parse({"--fps", "30", "--help"});
    // Help is a result of its own, neither Ok nor Error, and the listing arrives in the same
    // message string that carries errors.
    ASSERT_EQ(p.result, Result::Help);
    for (const char* name : {"--headless", "--debug", "--seconds", "--fps", "--data-dir"})
        EXPECT_NE(p.message.find(name), std::string::npos) << name;
}

// The generic parser's other kinds, as the next options (a scene name, a seed) will use them.
TEST(OptionParser, TextAndUnsignedIntegers) {
    std::string scene = "Launch";
    std::uint64_t seed = 7;
    bool debug = false;
    app::OptionParser parser("tool");
    parser.Text("--scene", scene, "NAME", "scene to open")
        .Integer<std::uint64_t>("--seed", seed, 0, UINT64_MAX, "N", "random seed")
        .Flag("--debug", debug, "debug console");

    // The seed is 2^64 - 1, the largest value allowed; the refused list below tries one more.
    const char* ok[] = {"tool", "--scene", "Garage", "--seed", "18446744073709551615"};
    ASSERT_EQ(parser.Parse(5, ok), Result::Ok) << parser.error();
    EXPECT_EQ(scene, "Garage");
    EXPECT_EQ(seed, UINT64_MAX);
    EXPECT_FALSE(debug);

    const struct {
        std::vector<const char*> args;
        const char* mentions;
    } refused[] = {
        {{"tool", "--seed", "-1"}, "--seed"},
        {{"tool", "--seed", "18446744073709551616"}, "--seed"},
        {{"tool", "--scene", "--debug"}, "--scene"},
        {{"tool", "--scene="}, "--scene"},
    };
    // The same parser is reused, so error() has to describe the latest call.
    for (const auto& c : refused) {
        EXPECT_EQ(parser.Parse(static_cast<int>(c.args.size()), c.args.data()), Result::Error) << c.args[1];
        EXPECT_NE(parser.error().find(c.mentions), std::string::npos) << parser.error();
    }
}

TEST(OptionParser, RefusesMalformedDeclarations) {
    bool a = false;
    bool b = false;
    app::OptionParser parser("tool");
    parser.Flag("--a", a, "");
    // Throws at the declaration, before any Parse. Binding a different variable shows that the
    // repeated name alone is refused.
    EXPECT_THROW(parser.Flag("--a", b, ""), std::invalid_argument);
    EXPECT_THROW(parser.Flag("-b", b, ""), std::invalid_argument);
}

} // namespace
