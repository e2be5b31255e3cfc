/*
 * Hands each log line to the registered sinks in the order they were added, or to stderr while
 * there are none. One process-wide list and its lock serve writing, adding and removing alike.
 */
#include "platform/app/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace fw {
namespace {

struct SinkEntry {
    Log::SinkId id;
    Log::Sink sink;
};

struct Sinks {
    std::recursive_mutex lock; // a sink may log (its own failure) without deadlocking
    std::vector<SinkEntry> entries;
    Log::SinkId nextId = 1;
};

Sinks& S() {
    static Sinks sinks;
    return sinks;
}

} // namespace

void Log::Info(std::string_view message) { Write(Level::Info, message); }
void Log::Error(std::string_view message) { Write(Level::Error, message); }

void Log::Write(Level level, std::string_view message) {
    Sinks& s = S();
    std::lock_guard guard(s.lock);
    if (s.entries.empty()) {
        // The precision argument bounds the print, because a string_view need not end in a null
        // character.
        std::fprintf(stderr, "%s%.*s\n", level == Level::Error ? "[error] " : "[info] ",
                     static_cast<int>(message.size()), message.data());
        return;
    }
    for (const SinkEntry& entry : s.entries)
        entry.sink(level, message);
}

Log::SinkId Log::AddSink(Sink sink) {
    Sinks& s = S();
    std::lock_guard guard(s.lock);
    s.entries.push_back({s.nextId, std::move(sink)});
    return s.nextId++;
}

// Waits for a write in progress on another thread, so once this returns no other thread is still
// inside the removed sink.
void Log::RemoveSink(SinkId id) {
    Sinks& s = S();
    std::lock_guard guard(s.lock);
    std::erase_if(s.entries, [id](const SinkEntry& e) { return e.id == id; });
}

} // namespace fw
