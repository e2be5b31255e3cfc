#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The engine's own log. Lines go to every registered sink; with no sink they go to stderr.
// Tests add a capturing sink to read what was written.
class Debug {
public:
    enum class Level { Info, Warning, Error };
    using Sink = std::function<void(Level, std::string_view)>;
    using SinkId = int;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    // Writes "<what()>" of the exception at error level (or a fixed text for non-std exceptions).
    static void LogException(const std::exception_ptr& error);

    // Runs `f`; an exception it throws is logged instead of propagating. The loop wraps every
    // game callback in it, so one failing behaviour or hook never stops the others.
    template <class F>
    static void Guarded(F&& f) {
        try {
            f();
        } catch (...) {
            LogException(std::current_exception());
        }
    }

    static SinkId AddSink(Sink sink);
    static void RemoveSink(SinkId id);

private:
    static void Write(Level level, std::string_view message);
};

} // namespace engine
