#pragma once

#include "platform/sdk/EventParameters.h"

#include <string>
#include <string_view>

namespace Game::Report {

// Assembles one analytics event: the default parameters, the event's own, and the A/B logic, then
// hands it to both SDKs. An event is started, filled and flushed within one report call. The
// parameter lists and the name keep their capacity between events, so the reports made during a
// race (shifts, NO2) allocate nothing.
class EventWriter {
public:
    EventWriter();

    // For the attribution SDK, and for the social SDK (both hold string values).
    sdk::EventParameters attributionValues;
    sdk::EventParameters socialValues;
    // Empty between events.
    std::string currentEventName;

    // Clears both maps, fills in the defaults and remembers the name. Throws GameLogicException
    // "ReportEventSystem 需要 GameDataSystem" when the player data store is not registered.
    void StartWrite(std::string_view eventName);
    // Into both maps. Throws std::invalid_argument when the event already has the key.
    void AddParameter(std::string_view key, std::string_view value);
    // Adds "ABTest" and sends. Throws std::logic_error "无法发送事件,没有设置事件名称" when no event is
    // started.
    void FlushEvent();

    // The device's identifier as the engine reports it (the SDK stand-ins store only its hash).
    static const std::string& DeviceUniqueIdentifier();
};

} // namespace Game::Report
