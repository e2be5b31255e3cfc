#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace sdk {

class EventParameters;

// What the stand-in SDKs do with an event instead of sending it: one JSON line in their own file
// in the data folder, {"time": ISO-8601 UTC, "name": ..., "parameters": {...}} (and "value" when
// there is a value to sum), also written to the engine's log, so a player or a tester can read
// what would have left the device.
//
// Parameters named in HashParameter are written as a one-way hash ("sha256:" + 32 hex digits of
// SHA-256 over a fixed prefix and the value), never as they came: the device identifier is also
// the save's key and must not be stored.
class EventFile {
public:
    // `fileName` inside engine::Application::persistentDataPath(); `label` starts its log lines.
    EventFile(std::string fileName, std::string label);

    void HashParameter(std::string key) { hashedKeys_.insert(std::move(key)); }
    const std::string& path() const;
    const std::string& label() const { return label_; }

    // The line as written (for the log and tests), valid until the next Append. A file that cannot
    // be written is reported on the engine's log; the event is dropped, as a real SDK drops what it
    // cannot send. Keeps its buffers between events, so an event of plain ASCII text without a
    // value to sum allocates nothing once the buffers have grown to the longest line.
    const std::string& Append(std::string_view name, const EventParameters& parameters,
                              std::optional<double> valueToSum = std::nullopt);

    // The hash written in place of a hashed parameter's value.
    static std::string Hash(std::string_view value);

private:
    std::string fileName_;
    std::string label_;
    mutable std::string path_;
    std::set<std::string, std::less<>> hashedKeys_;
    // The last line and its log line, kept for their capacity.
    std::string line_;
    std::string logLine_;
    // The last hashed value and its hash: the device identifier is the same in every event.
    std::string hashedValue_;
    std::string hash_;
};

} // namespace sdk
