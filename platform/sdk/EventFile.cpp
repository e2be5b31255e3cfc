#include "platform/sdk/EventFile.h"

#include "platform/engine/Application.h"
#include "platform/engine/DataFile.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Sha256.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>

namespace sdk {
namespace {

std::string UtcTimeStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

} // namespace

EventFile::EventFile(std::string fileName, std::string label)
    : fileName_(std::move(fileName)), label_(std::move(label)) {}

const std::string& EventFile::path() const {
    // The data folder may be chosen after the SDK object exists; it is read at each use.
    path_ = engine::Application::persistentDataPath() + "/" + fileName_;
    return path_;
}

std::string EventFile::Hash(std::string_view value) {
    std::string input = "gearrush analytics\n";
    input += value;
    return "sha256:" + engine::Sha256Hex(input, 16);
}

std::string EventFile::Append(std::string_view name, const std::map<std::string, std::string>& parameters,
                              std::optional<double> valueToSum) {
    nlohmann::ordered_json line;
    line["time"] = UtcTimeStamp();
    line["name"] = name;
    if (valueToSum) line["value"] = *valueToSum;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters)
        params[key] = hashedKeys_.count(key) ? Hash(value) : value;
    line["parameters"] = std::move(params);
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    try {
        engine::DataFile::AppendLine(path(), text);
    } catch (const std::exception& e) {
        engine::Debug::LogError(label_ + ": event " + std::string(name) + " not recorded: " + e.what());
    }
    engine::Debug::Log(label_ + ": " + text);
    return text;
}

} // namespace sdk
