/*
 * Builds one analytics event at a time and sends the same parameters to two SDKs. StartWrite sets
 * the defaults and the name, AddParameter fills both maps in step, and FlushEvent adds the variant
 * and sends. The name doubles as the state: empty means no event is open.
 */
#include "game/report/EventWriter.h"

#include "game/core/GameLogicException.h"
#include "game/data/GameDataSystem.h"
#include "game/report/ReportParameterName.h"
#include "game/variant/GameVariantSystem.h"
#include "platform/engine/Application.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/SocialSdk.h"

#include <cstdio>
#include <stdexcept>

namespace Game::Report {

// Room for every parameter the reports write (the longest is the device identifier) and for the
// longest event name.
EventWriter::EventWriter() {
    constexpr std::size_t characters = 64;
    attributionValues.Reserve(characters);
    socialValues.Reserve(characters);
    currentEventName.reserve(characters);
}

const std::string& EventWriter::DeviceUniqueIdentifier() {
    return engine::Application::deviceUniqueIdentifier();
}

void EventWriter::StartWrite(std::string_view eventName) {
    const auto* data = GameSystem::GameDataSystem::Get();
    if (!data) throw GameLogicException("ReportEventSystem 需要 GameDataSystem");
    // Also drops what is left of an event whose report threw before its flush.
    attributionValues.clear();
    socialValues.clear();
    currentEventName.clear();
    char seconds[32];
    // Fixed to two decimals, so 75.5 seconds is written as "75.50".
    std::snprintf(seconds, sizeof seconds, "%.2f", static_cast<double>(data->TotalGameTime()));
    AddParameter(ReportParameterName::GameLaunchTimes, std::to_string(data->GameLaunchTimes()));
    AddParameter(ReportParameterName::TotalGameSeconds, seconds);
    AddParameter(ReportParameterName::Version, engine::Application::version());
    AddParameter(ReportParameterName::GameVariantName, data->VariantName());
    AddParameter(ReportParameterName::DeviceId, DeviceUniqueIdentifier());
    // Set last: if a default parameter throws, the name stays empty and FlushEvent refuses the
    // half-filled event.
    currentEventName = eventName;
}

void EventWriter::AddParameter(std::string_view key, std::string_view value) {
    // Checked before either map is touched, so a rejected key leaves both unchanged. A report
    // cannot override a default such as DeviceId this way.
    if (attributionValues.contains(key) || socialValues.contains(key))
        throw std::invalid_argument("analytics event " + currentEventName + ": the parameter " +
                                    std::string(key) + " is already added");
    attributionValues.emplace(key, value);
    socialValues.emplace(key, value);
}

void EventWriter::FlushEvent() {
    if (currentEventName.empty()) throw std::logic_error("无法发送事件,没有设置事件名称");
    AddParameter(ReportParameterName::ABTest,
                 GameVariant::NameOf(GameVariant::GameVariantSystem::CurrentLogic()));
    sdk::AttributionSdk::SendEvent(currentEventName, attributionValues);
    sdk::SocialSdk::LogAppEvent(currentEventName, std::nullopt, socialValues);
    // Only the name is cleared here; the maps keep their values until the next StartWrite.
    currentEventName.clear();
}

} // namespace Game::Report
