/*
 * Turns each message or number into one line of text and hands it to Write, which picks the
 * destination anew for every line, so callers need not know whether the framework object exists.
 */
#include "game/core/Log.h"

#include "game/core/Framework.h"
#include "platform/app/Log.h"
#include "platform/engine/Debug.h"

#include <charconv>

namespace Game {
namespace {

void Write(bool error, std::string_view line) {
    if (Framework::FrameworkActiviting()) {
        if (error)
            fw::Log::Error(line);
        else
            fw::Log::Info(line);
    } else {
        if (error)
            engine::Debug::LogError(line);
        else
            engine::Debug::Log(line);
    }
}

template <class T>
std::string ToChars(T value) {
    // 64 characters are ample: a 64-bit integer needs at most 20 and the shortest form of a double
    // at most 24, so the error code is not examined.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null; result.ptr marks the end.
    return std::string(buffer, result.ptr);
}

} // namespace

std::string Log::Text(long long value) { return ToChars(value); }
std::string Log::Text(unsigned long long value) { return ToChars(value); }
std::string Log::Text(float value) { return ToChars(value); }
std::string Log::Text(double value) { return ToChars(value); }

void Log::Info(std::string_view info) { Write(false, info); }

void Log::Error(std::string_view error) { Write(true, error); }

void Log::LogAdvertisement(std::string_view info) {
    std::string line = "ADVERTISEMENT: ";
    line += info;
    Write(false, line);
}

void Log::LogEventReport(std::string_view eventName, std::string_view info) {
    std::string line = "打点";
    line += eventName;
    line += ": ";
    line += info;
    Write(false, line);
}

} // namespace Game
