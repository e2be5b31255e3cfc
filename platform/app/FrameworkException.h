#pragma once

#include <stdexcept>
#include <string>

namespace fw {

// The application framework's own failures (misused pools, event handlers, components). Messages
// are fixed texts that callers and tests compare.
class FrameworkException : public std::runtime_error {
public:
    explicit FrameworkException(const std::string& message) : std::runtime_error(message) {}
    explicit FrameworkException(const char* message) : std::runtime_error(message) {}
};

} // namespace fw
