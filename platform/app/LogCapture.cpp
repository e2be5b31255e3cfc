/*
 * Copies each log line into memory through a sink that holds `this`, so the destructor must
 * unregister it before the lines go away.
 */
#include "platform/app/LogCapture.h"

namespace fw {

LogCapture::LogCapture()
    : id_(Log::AddSink([this](Log::Level level, std::string_view text) {
          lines_.push_back({level, std::string(text)});
      })) {}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

std::vector<std::string> LogCapture::texts() const {
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const Line& line : lines_)
        out.push_back(line.text);
    return out;
}

} // namespace fw
