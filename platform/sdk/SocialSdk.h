#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sdk {

class EventFile;
class EventParameters;

// Stands in for the social SDK's app events: initialise (no callbacks), log app events with an
// optional value to sum and parameters. Events go to "social-events.jsonl" in the data folder and
// the engine's log (see EventFile). Events logged before Init() are dropped with an error on the
// log. Main thread only; Runtime::Reset forgets the set-up.
class SocialSdk {
public:
    static constexpr const char* FileName = "social-events.jsonl";

    static void Init();
    static bool IsInitialized();
    static void HashParameter(std::string key);
    // The line written (valid until the next event), or empty when the event was dropped.
    static const std::string& LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                                          const EventParameters& parameters);
    static EventFile& File();
};

} // namespace sdk
