/*
 * Keeps a table of options, each holding a closure that checks a text and writes the caller's
 * variable, and walks argv against that table. The declaring methods go through Add and return the
 * parser, so calls can be chained; Parse finds the entry, picks its value and runs the closure,
 * stopping at the first fault. The closures keep references to the targets, so the targets must
 * still exist whenever Parse runs.
 */
#include "app/OptionParser.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace app {

OptionParser::OptionParser(std::string program) : program_(std::move(program)) {}

OptionParser& OptionParser::Add(std::string_view name, std::string_view metavar, std::string_view help,
                                std::string expected, std::function<bool(std::string_view)> apply) {
    // Declaring an option twice or without the leading "--" is a programming error, caught by the
    // first run of any test that builds the table.
    if (name.size() < 3 || name.substr(0, 2) != "--")
        throw std::invalid_argument("option names start with --: " + std::string(name));
    for (const Option& o : options_)
        if (o.name == name) throw std::invalid_argument("option declared twice: " + std::string(name));
    options_.push_back(Option{std::string(name), std::string(metavar), std::string(help), std::move(expected),
                              std::move(apply)});
    return *this;
}

OptionParser& OptionParser::Flag(std::string_view name, bool& target, std::string_view help) {
    // The empty metavar is what tells Parse that no value follows; the closure is then run with an
    // empty text and cannot fail.
    return Add(name, "", help, "", [&target](std::string_view) {
        target = true;
        return true;
    });
}

OptionParser& OptionParser::Number(std::string_view name, double& target, double min, double max,
                                   std::string_view metavar, std::string_view help) {
    char range[96];
    std::snprintf(range, sizeof range, "a number from %g to %g", min, max);
    return Add(name, metavar, help, range, [&target, min, max](std::string_view text) {
        double value = 0.0;
        const auto [end, ec] =
            std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
        // Text such as "5abc" parses as 5 with end left at the 'a', so the end check refuses it.
        // NaN needs isfinite, since both range comparisons are false for it.
        if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) || value < min ||
            value > max)
            return false;
        target = value;
        return true;
    });
}

OptionParser& OptionParser::Text(std::string_view name, std::string& target, std::string_view metavar,
                                 std::string_view help) {
    return Add(name, metavar, help, "a non-empty value", [&target](std::string_view text) {
        // For "--scene --fps 30" Parse passes "--fps" as the scene's value, and it is refused
        // here.
        if (text.empty() || text.substr(0, 2) == "--") return false;
        target = std::string(text);
        return true;
    });
}

OptionParser::Result OptionParser::Fail(std::string message) {
    error_ = program_ + ": " + std::move(message);
    return Result::Error;
}

OptionParser::Result OptionParser::Parse(int argc, const char* const* argv) {
    error_.clear();
    for (Option& o : options_)
        o.seen = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Looked for only where an option name is due: in "--fps --help" the second word is
        // consumed as the value and refused.
        if (arg == "--help" || arg == "-h") return Result::Help;
        // Splits at the first '=', so "--input=a=b" gives the value "a=b"; without one, npos makes
        // the name the whole argument.
        const std::size_t eq = arg.find('=');
        const std::string_view name = arg.substr(0, eq);
        Option* option = nullptr;
        for (Option& o : options_)
            if (o.name == name) option = &o;
        if (!option) return Fail("unknown option " + std::string(arg));
        if (option->seen) return Fail(option->name + " is given twice");
        // Marked before the value is checked, so Seen() also answers true for an option whose
        // value was refused.
        option->seen = true;

        std::string_view value;
        if (option->metavar.empty()) {
            if (eq != std::string_view::npos) return Fail(option->name + " takes no value");
        } else if (eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            return Fail(option->name + " needs a value (" + option->expected + ")");
        }
        if (!option->apply(value))
            return Fail(option->name + " must be " + option->expected + ", got \"" + std::string(value) +
                        "\"");
    }
    return Result::Ok;
}

std::string OptionParser::Usage() const {
    std::string text = "usage: " + program_;
    for (const Option& o : options_)
        text += " [" + o.name + (o.metavar.empty() ? "" : " " + o.metavar) + "]";
    text += "\n";
    for (const Option& o : options_) {
        std::string left = "  " + o.name + (o.metavar.empty() ? "" : " " + o.metavar);
        // "  --fps N" is 9 characters and is padded to 24; without the check, resize would cut a
        // longer entry short.
        if (left.size() < 24) left.resize(24, ' ');
        text += left + " " + o.help + "\n";
    }
    return text;
}

bool OptionParser::Seen(std::string_view name) const {
    for (const Option& option : options_)
        if (option.name == name) return option.seen;
    return false;
}

} // namespace app
