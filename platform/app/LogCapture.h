#pragma once

#include "platform/app/Log.h"

#include <string>
#include <vector>

namespace fw {

// A sink that keeps what fw::Log writes while it is alive (tests read it back). Lines do not reach
// stderr meanwhile.
class LogCapture {
public:
    struct Line {
        Log::Level level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    // The texts alone, in writing order.
    std::vector<std::string> texts() const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Log::SinkId id_;
};

} // namespace fw
