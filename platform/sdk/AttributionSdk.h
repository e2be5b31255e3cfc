#pragma once

#include <string>
#include <string_view>

namespace sdk {

class EventFile;
class EventParameters;

// Stands in for the attribution analytics SDK: initialise with a developer key and an application
// id, start, send named events with string values. Events go to "attribution-events.jsonl" in
// the data folder and the engine's log (see EventFile); nothing leaves the device. Events sent
// before Start() are dropped with an error on the log, as the real service would not have them.
// Main thread only; Runtime::Reset forgets the set-up.
class AttributionSdk {
public:
    static constexpr const char* FileName = "attribution-events.jsonl";

    static void Init(std::string devKey, std::string appId);
    static void Start();
    static bool IsStarted();
    static const std::string& AppId();
    // Values of `key` are written hashed (EventFile::HashParameter).
    static void HashParameter(std::string key);
    // The line written (valid until the next event), or empty when the event was dropped.
    static const std::string& SendEvent(std::string_view name, const EventParameters& values);
    static EventFile& File();
};

} // namespace sdk
