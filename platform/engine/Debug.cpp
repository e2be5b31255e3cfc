/*
 * Funnels the log calls into Write, which runs the sinks one after another, in the order they were
 * added, on the caller's thread.
 */
#include "platform/engine/Debug.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace engine {
namespace {
struct SinkEntry {
    Debug::SinkId id;
    Debug::Sink sink;
};
// Built on first use, so another file's static initialiser can already add a sink.
std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}
Debug::SinkId nextSinkId = 1;
} // namespace

void Debug::Log(std::string_view message) { Write(Level::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(Level::Warning, message); }
void Debug::LogError(std::string_view message) { Write(Level::Error, message); }

void Debug::LogException(const std::exception_ptr& error) {
    if (!error) return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Write(Level::Error, e.what());
    } catch (...) {
        Write(Level::Error, "unknown exception");
    }
}

Debug::SinkId Debug::AddSink(Sink sink) {
    // Ids count up from 1 and are not reused, so a stale id removes nothing.
    Sinks().push_back({nextSinkId, std::move(sink)});
    return nextSinkId++;
}

void Debug::RemoveSink(SinkId id) {
    auto& sinks = Sinks();
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Debug::Write(Level level, std::string_view message) {
    auto& sinks = Sinks();
    if (sinks.empty()) {
        const char* prefix = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
        // A string_view need not end in a zero byte, so the precision bounds the read.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
        return;
    }
    // A sink must not add or remove sinks from its callback: that would invalidate this iteration.
    for (const auto& entry : sinks)
        entry.sink(level, message);
}

} // namespace engine
