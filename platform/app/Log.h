#pragma once

#include <functional>
#include <string_view>

namespace fw {

// The application framework's log. Lines go to every registered sink; while no sink is registered
// they go to stderr. Any thread may write; sinks are called one line at a time. A sink must not
// add or remove sinks while it is being called (the list is walked in place).
class Log {
public:
    enum class Level { Info, Error };
    using Sink = std::function<void(Level, std::string_view)>;
    using SinkId = int;

    static void Info(std::string_view message);
    static void Error(std::string_view message);
    static void Write(Level level, std::string_view message);

    static SinkId AddSink(Sink sink);
    // Unknown ids are ignored.
    static void RemoveSink(SinkId id);
};

} // namespace fw
