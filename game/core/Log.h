#pragma once

#include <string>
#include <string_view>
#include <type_traits>

namespace Game {

// The game's log lines. While the framework object exists (Framework::FrameworkActiviting()) they
// go to the application framework's log, at information or error level; before it exists and
// after it is gone they go to the engine's log.
class Log {
public:
    static void Info(std::string_view info);
    // A number or a flag, as text: integers in decimal, floats in their shortest exact form
    // ("1.5", "0.1"), flags as "True" / "False".
    template <class T>
    requires std::is_arithmetic_v<T>
    static void Info(T info) {
        if constexpr (std::is_same_v<T, bool>)
            Info(std::string_view(info ? "True" : "False"));
        else if constexpr (std::is_same_v<T, float>)
            Info(std::string_view(Text(info)));
        else if constexpr (std::is_floating_point_v<T>)
            Info(std::string_view(Text(static_cast<double>(info))));
        else if constexpr (std::is_signed_v<T>)
            Info(std::string_view(Text(static_cast<long long>(info))));
        else
            Info(std::string_view(Text(static_cast<unsigned long long>(info))));
    }
    static void Error(std::string_view error);
    // "ADVERTISEMENT: " + info, an information line.
    static void LogAdvertisement(std::string_view info);
    // "打点" + eventName + ": " + info, an information line (analytics reports).
    static void LogEventReport(std::string_view eventName, std::string_view info);

private:
    static std::string Text(long long value);
    static std::string Text(unsigned long long value);
    static std::string Text(float value);
    static std::string Text(double value);
};

} // namespace Game
