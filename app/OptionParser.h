#pragma once

// Strict command-line parsing for the game binary and the tools. Every option is declared once with
// the variable it fills and the values it accepts; a value is taken only when the whole text is a
// valid value in range ("5abc", "0x10", "1.9" for a whole number, an out-of-range number and a
// repeated option are refused with a message naming the option), so a run never silently does
// something other than what was asked.
//
//   app::OptionParser parser("gearrush");
//   parser.Flag("--headless", options.headless, "run without a window")
//       .Integer("--fps", options.fps, 3, 1000, "N", "frames per simulated second");
//   if (parser.Parse(argc, argv) == app::OptionParser::Result::Error) ... parser.error() ...
//
// Values follow the option as the next argument or after '=' ("--fps 30", "--fps=30").

#include <charconv>
#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class OptionParser {
public:
    enum class Result { Ok, Help, Error };

    explicit OptionParser(std::string program);

    // An option without a value: its presence sets `target` to true.
    OptionParser& Flag(std::string_view name, bool& target, std::string_view help);

    // A whole decimal number (optional '-' for signed types; no '+', spaces, base prefixes or
    // fractions) from `min` to `max` inclusive.
    template <std::integral T>
    OptionParser& Integer(std::string_view name, T& target, T min, T max, std::string_view metavar,
                          std::string_view help) {
        std::string expected = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
        return Add(name, metavar, help, std::move(expected), [&target, min, max](std::string_view text) {
            T value{};
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec != std::errc{} || end != text.data() + text.size() || value < min || value > max)
                return false;
            target = value;
            return true;
        });
    }

    // A decimal number ("2", "0.5", "1e2") from `min` to `max` inclusive; NaN and infinities are
    // refused.
    OptionParser& Number(std::string_view name, double& target, double min, double max,
                         std::string_view metavar, std::string_view help);

    // Any text that is not empty and does not start with "--" (so a forgotten value is not
    // mistaken for the next option).
    OptionParser& Text(std::string_view name, std::string& target, std::string_view metavar,
                       std::string_view help);

    // Reads argv[1..argc). Targets of options not given keep their values. "--help" or "-h"
    // returns Help (Usage() is the text to show). On Error, error() says what was wrong; targets
    // parsed before the fault may already be written.
    Result Parse(int argc, const char* const* argv);

    const std::string& error() const { return error_; }
    std::string Usage() const;
    // Whether the last Parse() met the option (the defaults cannot tell a value given from one left).
    bool Seen(std::string_view name) const;

private:
    struct Option {
        std::string name;
        std::string metavar; // empty for a flag
        std::string help;
        std::string expected;
        std::function<bool(std::string_view)> apply;
        bool seen = false;
    };

    OptionParser& Add(std::string_view name, std::string_view metavar, std::string_view help,
                      std::string expected, std::function<bool(std::string_view)> apply);
    Result Fail(std::string message);

    std::string program_;
    std::vector<Option> options_;
    std::string error_;
};

} // namespace app
