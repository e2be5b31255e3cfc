/*
 * Formats an analytics event as one JSON line, appends it to a file in the data folder and copies
 * it to the log. Append builds the text piece by piece in a member buffer, swapping the values of
 * registered keys for their hash, and returns a reference to that buffer. The path is put together
 * again for each write. Buffers are reused between events, so a returned line or path lasts only
 * until the next call that rebuilds it.
 */
#include "platform/sdk/EventFile.h"

#include "platform/engine/Application.h"
#include "platform/engine/DataFile.h"
#include "platform/engine/Debug.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Sha256.h"
#include "platform/sdk/EventParameters.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>

namespace sdk {
namespace {

// ISO-8601 UTC with milliseconds, "2026-12-24T05:01:02.345Z", appended to `out`.
void AppendUtcTimeStamp(std::string& out) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Keeps the part below one second: 1234567 ms since the epoch leaves 567.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ",
                                     utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min,
                                     utc.tm_sec, static_cast<int>(millis));
    out.append(text, static_cast<std::size_t>(std::max(length, 0)));
}

} // namespace

EventFile::EventFile(std::string fileName, std::string label)
    : fileName_(std::move(fileName)), label_(std::move(label)) {}

const std::string& EventFile::path() const {
    // The data folder may be chosen after the SDK object exists; it is read at each use.
    path_.assign(engine::Application::persistentDataPath());
    path_ += '/';
    path_ += fileName_;
    return path_;
}

std::string EventFile::Hash(std::string_view value) {
    // The prefix is part of the hashed input, so changing it gives every value a different hash
    // and breaks the match with lines already written.
    std::string input = "gearrush analytics\n";
    input += value;
    return "sha256:" + engine::Sha256Hex(input, 16);
}

const std::string& EventFile::Append(std::string_view name, const EventParameters& parameters,
                                     std::optional<double> valueToSum) {
    // {"time":...,"name":...[,"value":...],"parameters":{...}}, keys in the parameters' order.
    line_.assign("{\"time\":\"");
    AppendUtcTimeStamp(line_);
    line_ += "\",\"name\":";
    engine::JsonText::AppendString(line_, name);
    if (valueToSum) {
        line_ += ",\"value\":";
        engine::JsonText::AppendNumber(line_, *valueToSum);
    }
    line_ += ",\"parameters\":{";
    bool first = true;
    for (const auto& [key, value] : parameters) {
        if (!first) line_ += ',';
        first = false;
        engine::JsonText::AppendString(line_, key);
        line_ += ':';
        if (hashedKeys_.count(key)) {
            // Remembers one value only, so two hashed keys with different values are recomputed in
            // turn. The test for an empty hash covers the first use, when an empty value would
            // otherwise match the empty cache.
            if (hash_.empty() || hashedValue_ != value) {
                hashedValue_.assign(value);
                hash_ = Hash(value);
            }
            engine::JsonText::AppendString(line_, hash_);
        } else {
            engine::JsonText::AppendString(line_, value);
        }
    }
    line_ += "}}";
    // A failed write is caught here, so the caller still gets the line and the log below still
    // shows it.
    try {
        engine::DataFile::AppendLine(path(), line_);
    } catch (const std::exception& e) {
        engine::Debug::LogError(label_ + ": event " + std::string(name) + " not recorded: " + e.what());
    }
    logLine_.assign(label_);
    logLine_ += ": ";
    // Copied from the finished line, so the log carries the hashes too, not the original values.
    logLine_ += line_;
    engine::Debug::Log(logLine_);
    return line_;
}

} // namespace sdk
